CPU 8051.DEF
    DB 1
L1: NOP
    NOP
L1 RET
    END
