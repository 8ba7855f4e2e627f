CPU 8051.DEF
    NOP
L:  NOP
    SETB A
    END
