CPU 8051.DEF
; program
    DB 1
    NOP

L1: RET
    DB 2,3
    ; comment
    RETI
    NOP
