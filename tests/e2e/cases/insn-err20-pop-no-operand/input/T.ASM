CPU 8051.DEF
    NOP
L:  NOP
    POP
    END
