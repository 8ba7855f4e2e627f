CPU 8051.DEF
    NOP
L:  NOP
    DEC DPTR
    END
