CPU 8051.DEF
    NOP
L:  NOP
    MOVC A,@DPTR
    END
