CPU 8051.DEF
    NOP
L:  NOP
    LJMP 1,2
    END
