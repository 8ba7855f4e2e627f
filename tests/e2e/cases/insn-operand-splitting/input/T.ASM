CPU 8051.DEF
    NOP ,                           ; 00
    RET ,                           ; 22
    MOV A,#1,                       ; 74 01
    MOV A , # 1 0                   ; 74 0A
    MOV A,#' '                      ; 74 20
    MOV A,#','                      ; 74 2C
    MOV A,#'a'                      ; 74 61
    mov a,#'z'                      ; 74 7A
    MOV A,#-1                       ; 74 FF
    MOV A,#-129                     ; 74 7F
    MOV A,#-1000                    ; 74 18
    MOV A,#255                      ; 74 FF
    MOV A,#0FFH                     ; 74 FF
    MOV A,#11111111B                ; 74 FF
    LJMP 12345H                     ; 02 23 45
    MOV DPTR,#-1                    ; 90 FF FF
    MOV DPTR,#-2                    ; 90 FF FE
    AJMP 7FFH                       ; E1 FF
L1: DJNZ R1,L1,                     ; D9 FE
    CJNE A,#',',L1                  ; B4 2C FB
ABCDEFGHIJ: NOP                     ; 00
    LJMP ABCDEFGHIJKLMNOPQRSTUVWXYZ ; 02 00 2A
    SJMP ABCDEFGHIJKL               ; 80 FA
	MOV	A,R1                           ; E9
    MOV @ R1 , A                    ; F7
    DJNZ R 7 , L1                   ; DF F1
    MOV A,# ' '                     ; 74 20
    MOV A,#2,,                      ; 74 02
    CJNE A,#1,L1,                   ; B4 01 EA
    MOV A,#00000000000000000000005  ; 74 00
    INC 000000000000000000001       ; 05 00
    MOV A,#-100000                  ; 74 60
    jmp @a+dptr                     ; 73
    movc a,@a+pc                    ; 83
    mul ab                          ; A4
    END
