CPU 8051.DEF
    NOP
L:  NOP
    MOVX @DPTR,B
    END
