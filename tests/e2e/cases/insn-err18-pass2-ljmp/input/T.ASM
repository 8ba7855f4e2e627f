CPU 8051.DEF
    NOP
L:  NOP
    LJMP X
    NOP
    END
