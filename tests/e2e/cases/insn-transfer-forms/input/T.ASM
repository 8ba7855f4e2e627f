CPU 8051.DEF
    MOV 30H,41H           ; 85 41 30
    MOV ACC,B             ; 85 F0 E0
    MOV B,A               ; F5 F0
    MOV A,B               ; E5 F0
    MOV 2FH,C             ; 92 2F
    MOV C,2FH             ; A2 2F
    MOV CY,C              ; 92 D7
    MOV C,CY              ; A2 D7
    MOV 30H,@R0           ; 86 30
    MOV 31H,@R1           ; 87 31
    MOV A,@R1             ; E7
    MOV A,@R0             ; E6
    MOV A,R3              ; EB
    MOV A,#10H            ; 74 10
    MOV A,30H             ; E5 30
    MOV @R1,#'A'          ; 77 41
    MOV @R0,30H           ; A6 30
    MOV @R1,A             ; F7
    MOV @R0,#0            ; 76 00
    MOV R7,#0             ; 7F 00
    MOV R7,30H            ; AF 30
    MOV R2,A              ; FA
    MOV R0,#-1            ; 78 FF
    MOV 30H,R1            ; 89 30
    MOV 30H,#5            ; 75 30 05
    MOV P0,A              ; F5 80
    MOV SP,#7             ; 75 81 07
    MOV DPH,R7            ; 8F 83
    MOV DPTR,#1234H       ; 90 12 34
    MOV DPTR,#'AB'        ; 90 41 42
    MOV DPTR,#12345H      ; 90 23 45
    MOV DPTR,#ACC         ; 90 00 E0
    MOVX @R1,A            ; F3
    MOVX @R0,A            ; F2
    MOVX A,@R1            ; E3
    MOVX A,@R0            ; E2
    MOVX @DPTR,A          ; F0
    MOVX A,@DPTR          ; E0
    MOVC A,@A+PC          ; 83
    MOVC A,@A+DPTR        ; 93
    PUSH ACC              ; C0 E0
    POP PSW               ; D0 D0
    PUSH 7                ; C0 07
    POP 0FFH              ; D0 FF
    XCH A,R3              ; CB
    XCH A,@R1             ; C7
    XCH A,@R0             ; C6
    XCH A,30H             ; C5 30
    XCHD A,@R1            ; D7
    XCHD A,@R0            ; D6
    NOP                   ; 00
    END
