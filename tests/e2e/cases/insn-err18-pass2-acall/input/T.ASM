CPU 8051.DEF
    NOP
L:  NOP
    ACALL X
    NOP
    END
