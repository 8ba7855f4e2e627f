CPU 8051.DEF
    NOP
L:  NOP
    RETI 1
    END
