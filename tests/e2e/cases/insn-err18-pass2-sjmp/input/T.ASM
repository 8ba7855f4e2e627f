CPU 8051.DEF
    NOP
L:  NOP
    SJMP X
    NOP
    END
