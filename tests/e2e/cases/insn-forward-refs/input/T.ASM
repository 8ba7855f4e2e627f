CPU 8051.DEF
    LJMP X                    ; 02 00 39
    LCALL X                   ; 12 00 39
    MOV DPTR,#TABLE           ; 90 00 3F
    AJMP X                    ; 01 39
    ACALL X                   ; 11 39
    SJMP X                    ; 80 2A
    JC X                      ; 40 28
    JNC X                     ; 50 26
    JZ X                      ; 60 24
    JNZ X                     ; 70 22
    JB 20H,X                  ; 20 20 1F
    JNB 21H,X                 ; 30 21 1C
    JBC 22H,X                 ; 10 22 19
    DJNZ R1,X                 ; D9 17
    DJNZ 30H,X                ; D5 30 14
    CJNE A,#1,X               ; B4 01 11
    CJNE A,30H,X              ; B5 30 0E
    CJNE @R0,#1,X             ; B6 01 0B
    CJNE R1,#1,X              ; B9 01 08
    LJMP K                    ; 02 01 23
    AJMP K                    ; 21 23
    MOV DPTR,#K               ; 90 01 23
X:  NOP                       ; 00
    LJMP X                    ; 02 00 39
    SJMP X                    ; 80 FA
TABLE: DB 1,2,3               ; 01 02 03
K EQU 123H
N:  NOP                       ; 00
N EQU 55H
    LJMP N                    ; 02 00 55
    AJMP N                    ; 01 55
    MOV DPTR,#N               ; 90 00 55
    SJMP N                    ; 80 F5
    END
