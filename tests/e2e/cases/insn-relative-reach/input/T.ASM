CPU 8051.DEF
    ORG 82H
B82:
    ORG 86H
B86:
    ORG 8AH
B8A:
    ORG 8EH
B8E:
    ORG 93H
B93:
    ORG 99H
B99:
    ORG 9CH
B9C:
    ORG 0A2H
BA2:
    ORG 0A8H
BA8:
    ORG 100H
    SJMP B82                  ; 80 80
    SJMP F183                 ; 80 7F
    JC B86                    ; 40 80
    JNC F187                  ; 50 7F
    JZ B8A                    ; 60 80
    JNZ F18B                  ; 70 7F
    DJNZ R7,B8E               ; DF 80
    DJNZ R0,F18F              ; D8 7F
    JB 20H,B93                ; 20 20 80
    JNB 21H,F195              ; 30 21 7F
    JBC 22H,B99               ; 10 22 80
    DJNZ 30H,B9C              ; D5 30 80
    DJNZ 31H,F19E             ; D5 31 7F
    CJNE A,#1,BA2             ; B4 01 80
    CJNE A,30H,F1A4           ; B5 30 7F
    CJNE @R1,#2,BA8           ; B7 02 80
    CJNE R5,#3,F1AA           ; BD 03 7F
    SJMP N12D                 ; 80 00
N12D:
S12D: SJMP S12D               ; 80 FE
C12F: CJNE R0,#0,C12F         ; B8 00 FD
    JBC 23H,F1B4              ; 10 23 7F
    ORG 183H
F183: DB 0,0,0,0              ; 00 00 00 00
F187: DB 0,0,0,0              ; 00 00 00 00
F18B: DB 0,0,0,0              ; 00 00 00 00
F18F: DB 1,2,3,4,5,6          ; 01 02 03 04 05 06
F195:
    ORG 19EH
F19E:
    ORG 1A4H
F1A4:
    ORG 1AAH
F1AA:
    ORG 1B4H
F1B4: NOP                     ; 00
    END
