CPU 8051.DEF
CCON EQU 0CCH
    ADD A,R7              ; 2F
    ADDC A,@R1            ; 37
    SUBB A,#1             ; 94 01
    ADD A,30H             ; 25 30
    ADDC A,ACC            ; 35 E0
    SUBB A,@R0            ; 96
    ADD A,#-1             ; 24 FF
    ADDC A,R0             ; 38
    SUBB A,R5             ; 9D
    ADD A,@R0             ; 26
    ANL A,#-5             ; 54 FB
    ORL A,#'Z'            ; 44 5A
    ANL 30H,#-5           ; 53 30 FB
    XRL 30H,A             ; 62 30
    ORL 30H,#1            ; 43 30 01
    ANL C,/20H            ; B0 20
    ORL C,20H             ; 72 20
    ORL C,/CY             ; A0 D7
    ANL C,CY              ; 82 D7
    ANL CCON,#0FH         ; 53 CC 0F
    ORL CCON,A            ; 42 CC
    XRL A,R0              ; 68
    XRL A,@R1             ; 67
    ORL A,B               ; 45 F0
    ANL A,@R0             ; 56
    ORL A,R2              ; 4A
    ANL B,A               ; 52 F0
    XRL ACC,#0FFH         ; 63 E0 FF
    XRL A,#80H            ; 64 80
    INC DPTR              ; A3
    INC A                 ; 04
    DEC A                 ; 14
    INC R7                ; 0F
    DEC @R1               ; 17
    INC @R0               ; 06
    DEC R0                ; 18
    INC 0FFH              ; 05 FF
    INC -1                ; 05 FF
    DEC B                 ; 15 F0
    DA A                  ; D4
    MUL AB                ; A4
    DIV AB                ; 84
    RL A                  ; 23
    RLC A                 ; 33
    RR A                  ; 03
    RRC A                 ; 13
    SWAP A                ; C4
    CLR A                 ; E4
    CLR C                 ; C3
    CLR 20H               ; C2 20
    CPL A                 ; F4
    CPL C                 ; B3
    CPL CY                ; B2 D7
    SETB C                ; D3
    SETB 20H              ; D2 20
    SETB CY               ; D2 D7
    END
