CPU 8051.DEF
    NOP
L:  NOP
    CLR @R0
    END
