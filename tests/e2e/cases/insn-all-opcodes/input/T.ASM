CPU 8051.DEF
    NOP                     ; 00
    AJMP 045H               ; 01 45
    LJMP 1234H              ; 02 12 34
    RR A                    ; 03
    INC A                   ; 04
    INC 30H                 ; 05 30
    INC @R0                 ; 06
    INC @R1                 ; 07
    INC R0                  ; 08
    INC R1                  ; 09
    INC R2                  ; 0A
    INC R3                  ; 0B
    INC R4                  ; 0C
    INC R5                  ; 0D
    INC R6                  ; 0E
    INC R7                  ; 0F
    JBC 20H,5               ; 10 20 05
    ACALL 045H              ; 11 45
    LCALL 2345H             ; 12 23 45
    RRC A                   ; 13
    DEC A                   ; 14
    DEC 31H                 ; 15 31
    DEC @R0                 ; 16
    DEC @R1                 ; 17
    DEC R0                  ; 18
    DEC R1                  ; 19
    DEC R2                  ; 1A
    DEC R3                  ; 1B
    DEC R4                  ; 1C
    DEC R5                  ; 1D
    DEC R6                  ; 1E
    DEC R7                  ; 1F
    JB 21H,6                ; 20 21 06
    AJMP 145H               ; 21 45
    RET                     ; 22
    RL A                    ; 23
    ADD A,#11H              ; 24 11
    ADD A,32H               ; 25 32
    ADD A,@R0               ; 26
    ADD A,@R1               ; 27
    ADD A,R0                ; 28
    ADD A,R1                ; 29
    ADD A,R2                ; 2A
    ADD A,R3                ; 2B
    ADD A,R4                ; 2C
    ADD A,R5                ; 2D
    ADD A,R6                ; 2E
    ADD A,R7                ; 2F
    JNB 22H,7               ; 30 22 07
    ACALL 146H              ; 31 46
    RETI                    ; 32
    RLC A                   ; 33
    ADDC A,#12H             ; 34 12
    ADDC A,33H              ; 35 33
    ADDC A,@R0              ; 36
    ADDC A,@R1              ; 37
    ADDC A,R0               ; 38
    ADDC A,R1               ; 39
    ADDC A,R2               ; 3A
    ADDC A,R3               ; 3B
    ADDC A,R4               ; 3C
    ADDC A,R5               ; 3D
    ADDC A,R6               ; 3E
    ADDC A,R7               ; 3F
    JC 8                    ; 40 08
    AJMP 247H               ; 41 47
    ORL 34H,A               ; 42 34
    ORL 35H,#13H            ; 43 35 13
    ORL A,#14H              ; 44 14
    ORL A,36H               ; 45 36
    ORL A,@R0               ; 46
    ORL A,@R1               ; 47
    ORL A,R0                ; 48
    ORL A,R1                ; 49
    ORL A,R2                ; 4A
    ORL A,R3                ; 4B
    ORL A,R4                ; 4C
    ORL A,R5                ; 4D
    ORL A,R6                ; 4E
    ORL A,R7                ; 4F
    JNC 9                   ; 50 09
    ACALL 248H              ; 51 48
    ANL 37H,A               ; 52 37
    ANL 38H,#15H            ; 53 38 15
    ANL A,#16H              ; 54 16
    ANL A,39H               ; 55 39
    ANL A,@R0               ; 56
    ANL A,@R1               ; 57
    ANL A,R0                ; 58
    ANL A,R1                ; 59
    ANL A,R2                ; 5A
    ANL A,R3                ; 5B
    ANL A,R4                ; 5C
    ANL A,R5                ; 5D
    ANL A,R6                ; 5E
    ANL A,R7                ; 5F
    JZ 0AH                  ; 60 0A
    AJMP 349H               ; 61 49
    XRL 3AH,A               ; 62 3A
    XRL 3BH,#17H            ; 63 3B 17
    XRL A,#18H              ; 64 18
    XRL A,3CH               ; 65 3C
    XRL A,@R0               ; 66
    XRL A,@R1               ; 67
    XRL A,R0                ; 68
    XRL A,R1                ; 69
    XRL A,R2                ; 6A
    XRL A,R3                ; 6B
    XRL A,R4                ; 6C
    XRL A,R5                ; 6D
    XRL A,R6                ; 6E
    XRL A,R7                ; 6F
    JNZ 0BH                 ; 70 0B
    ACALL 34AH              ; 71 4A
    ORL C,23H               ; 72 23
    JMP @A+DPTR             ; 73
    MOV A,#19H              ; 74 19
    MOV 3DH,#1AH            ; 75 3D 1A
    MOV @R0,#1BH            ; 76 1B
    MOV @R1,#1CH            ; 77 1C
    MOV R0,#20H             ; 78 20
    MOV R1,#21H             ; 79 21
    MOV R2,#22H             ; 7A 22
    MOV R3,#23H             ; 7B 23
    MOV R4,#24H             ; 7C 24
    MOV R5,#25H             ; 7D 25
    MOV R6,#26H             ; 7E 26
    MOV R7,#27H             ; 7F 27
    SJMP 0CH                ; 80 0C
    AJMP 44BH               ; 81 4B
    ANL C,24H               ; 82 24
    MOVC A,@A+PC            ; 83
    DIV AB                  ; 84
    MOV 3EH,3FH             ; 85 3F 3E
    MOV 40H,@R0             ; 86 40
    MOV 41H,@R1             ; 87 41
    MOV 42H,R0              ; 88 42
    MOV 43H,R1              ; 89 43
    MOV 44H,R2              ; 8A 44
    MOV 45H,R3              ; 8B 45
    MOV 46H,R4              ; 8C 46
    MOV 47H,R5              ; 8D 47
    MOV 48H,R6              ; 8E 48
    MOV 49H,R7              ; 8F 49
    MOV DPTR,#4567H         ; 90 45 67
    ACALL 44CH              ; 91 4C
    MOV 25H,C               ; 92 25
    MOVC A,@A+DPTR          ; 93
    SUBB A,#1DH             ; 94 1D
    SUBB A,4AH              ; 95 4A
    SUBB A,@R0              ; 96
    SUBB A,@R1              ; 97
    SUBB A,R0               ; 98
    SUBB A,R1               ; 99
    SUBB A,R2               ; 9A
    SUBB A,R3               ; 9B
    SUBB A,R4               ; 9C
    SUBB A,R5               ; 9D
    SUBB A,R6               ; 9E
    SUBB A,R7               ; 9F
    ORL C,/26H              ; A0 26
    AJMP 54DH               ; A1 4D
    MOV C,27H               ; A2 27
    INC DPTR                ; A3
    MUL AB                  ; A4
    MOV @R0,4BH             ; A6 4B
    MOV @R1,4CH             ; A7 4C
    MOV R0,50H              ; A8 50
    MOV R1,51H              ; A9 51
    MOV R2,52H              ; AA 52
    MOV R3,53H              ; AB 53
    MOV R4,54H              ; AC 54
    MOV R5,55H              ; AD 55
    MOV R6,56H              ; AE 56
    MOV R7,57H              ; AF 57
    ANL C,/28H              ; B0 28
    ACALL 54EH              ; B1 4E
    CPL 29H                 ; B2 29
    CPL C                   ; B3
    CJNE A,#1EH,0DH         ; B4 1E 0D
    CJNE A,4DH,0EH          ; B5 4D 0E
    CJNE @R0,#1FH,0FH       ; B6 1F 0F
    CJNE @R1,#20H,10H       ; B7 20 10
    CJNE R0,#60H,11H        ; B8 60 11
    CJNE R1,#61H,12H        ; B9 61 12
    CJNE R2,#62H,13H        ; BA 62 13
    CJNE R3,#63H,14H        ; BB 63 14
    CJNE R4,#64H,15H        ; BC 64 15
    CJNE R5,#65H,16H        ; BD 65 16
    CJNE R6,#66H,17H        ; BE 66 17
    CJNE R7,#67H,18H        ; BF 67 18
    PUSH 4EH                ; C0 4E
    AJMP 64FH               ; C1 4F
    CLR 2AH                 ; C2 2A
    CLR C                   ; C3
    SWAP A                  ; C4
    XCH A,4FH               ; C5 4F
    XCH A,@R0               ; C6
    XCH A,@R1               ; C7
    XCH A,R0                ; C8
    XCH A,R1                ; C9
    XCH A,R2                ; CA
    XCH A,R3                ; CB
    XCH A,R4                ; CC
    XCH A,R5                ; CD
    XCH A,R6                ; CE
    XCH A,R7                ; CF
    POP 58H                 ; D0 58
    ACALL 650H              ; D1 50
    SETB 2BH                ; D2 2B
    SETB C                  ; D3
    DA A                    ; D4
    DJNZ 59H,19H            ; D5 59 19
    XCHD A,@R0              ; D6
    XCHD A,@R1              ; D7
    DJNZ R0,70H             ; D8 70
    DJNZ R1,71H             ; D9 71
    DJNZ R2,72H             ; DA 72
    DJNZ R3,73H             ; DB 73
    DJNZ R4,74H             ; DC 74
    DJNZ R5,75H             ; DD 75
    DJNZ R6,76H             ; DE 76
    DJNZ R7,77H             ; DF 77
    MOVX A,@DPTR            ; E0
    AJMP 751H               ; E1 51
    MOVX A,@R0              ; E2
    MOVX A,@R1              ; E3
    CLR A                   ; E4
    MOV A,5AH               ; E5 5A
    MOV A,@R0               ; E6
    MOV A,@R1               ; E7
    MOV A,R0                ; E8
    MOV A,R1                ; E9
    MOV A,R2                ; EA
    MOV A,R3                ; EB
    MOV A,R4                ; EC
    MOV A,R5                ; ED
    MOV A,R6                ; EE
    MOV A,R7                ; EF
    MOVX @DPTR,A            ; F0
    ACALL 752H              ; F1 52
    MOVX @R0,A              ; F2
    MOVX @R1,A              ; F3
    CPL A                   ; F4
    MOV 5BH,A               ; F5 5B
    MOV @R0,A               ; F6
    MOV @R1,A               ; F7
    MOV R0,A                ; F8
    MOV R1,A                ; F9
    MOV R2,A                ; FA
    MOV R3,A                ; FB
    MOV R4,A                ; FC
    MOV R5,A                ; FD
    MOV R6,A                ; FE
    MOV R7,A                ; FF
    END
