CPU 8051.DEF
    NOP
L:  NOP
    INC @R2
    END
