CPU 8051.DEF
K EQU 22H
    AJMP 123H                 ; 21 23
    ACALL 123H                ; 31 23
    ACALL 7FFH                ; F1 FF
    AJMP K                    ; 01 22
    ACALL 0                   ; 11 00
    ACALL -1                  ; 11 FF
    AJMP -300                 ; E1 D4
    LJMP 1234H                ; 02 12 34
    LCALL 0FFFFH              ; 12 FF FF
    LJMP K                    ; 02 00 22
    LCALL -1                  ; 12 FF FF
    JMP @A+DPTR               ; 73
    JC 10H                    ; 40 10
    JNC 0FEH                  ; 50 FE
    JZ -2                     ; 60 FE
    JNZ 7FH                   ; 70 7F
    SJMP 1234H                ; 80 34
    DJNZ R1,10H               ; D9 10
    DJNZ 30H,10H              ; D5 30 10
    CJNE A,#1,10H             ; B4 01 10
    CJNE A,B,-3               ; B5 F0 FD
    CJNE @R1,#'x',0           ; B7 78 00
    CJNE R7,#0FFH,80H         ; BF FF 80
    JB 20H,10H                ; 20 20 10
    JNB CY,-1                 ; 30 D7 FF
    JBC 7FH,20H               ; 10 7F 20
    RET                       ; 22
    RETI                      ; 32
    ORG 100H
    SJMP L120                 ; 80 1E
    ORG 120H
L120:
    ORG 200H
    JB 20H,L220               ; 20 20 1D
    ORG 220H
L220:
    ORG 300H
    DJNZ R1,L320              ; D9 1E
    ORG 320H
L320:
    ORG 400H
    DJNZ 30H,L420             ; D5 30 1D
    ORG 420H
L420:
    ORG 500H
    CJNE R3,#5AH,L520         ; BB 5A 1D
    ORG 520H
L520:
    ORG 5F0H
L5F0:
    ORG 600H
    SJMP L5F0                 ; 80 EE
    ORG 6F0H
L6F0:
    ORG 700H
    CJNE A,30H,L6F0           ; B5 30 ED
    JC L6F0                   ; 40 EB
    JNC L6F0                  ; 50 E9
    JZ L6F0                   ; 60 E7
    JNZ L6F0                  ; 70 E5
    JNB 21H,L6F0              ; 30 21 E2
    JBC 22H,L6F0              ; 10 22 DF
    CJNE @R0,#3,L6F0          ; B6 03 DC
    LCALL L6F0                ; 12 06 F0
    LJMP L520                 ; 02 05 20
    ACALL L6F0                ; D1 F0
    AJMP L120                 ; 21 20
    END
