CPU 8051.DEF
    NOP
    JB FLAG,L
L:  NOP
    END
