CPU 8051.DEF
    DB 1
L1: NOP
    DB L1
    END
