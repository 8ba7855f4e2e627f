CPU 8051.DEF
R9 EQU 30H
A EQU 0E7H
C EQU 0D6H
@R2 EQU 41H
    MOV A,R9              ; E5 30
    ADD A,R9              ; 25 30
    SUBB A,R9             ; 95 30
    INC R9                ; 05 30
    XCH A,R9              ; C5 30
    MOV R9,A              ; F5 30
    MOV R9,#1             ; 75 30 01
    MOV A,R0              ; E8
    DJNZ R9,LX            ; D5 30 02
    DJNZ R1,LX            ; D9 00
LX: MOV C,A               ; A2 E7
    SETB A                ; D2 E7
    PUSH A                ; C0 E7
    MOV 30H,A             ; F5 30
    CLR A                 ; E4
    MOV A,C               ; E5 D6
    ADD A,C               ; 25 D6
    INC C                 ; 05 D6
    MOV 30H,C             ; 92 30
    CLR C                 ; C3
    INC @R2               ; 05 41
    DEC @R2               ; 15 41
    MOV @R2,A             ; F5 41
    MOV @R2,#1            ; 75 41 01
    INC @R1               ; 07
    END
