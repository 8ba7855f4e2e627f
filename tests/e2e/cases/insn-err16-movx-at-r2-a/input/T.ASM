CPU 8051.DEF
    NOP
L:  NOP
    MOVX @R2,A
    END
