CPU 8051.DEF
    NOP
L:  NOP
    SJMP L,X
    END
