CPU 8051.DEF
    NOP
L:  NOP
    MOVX @R0,B
    END
