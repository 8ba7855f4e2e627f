CPU 8051.DEF
    NOP
L:  NOP
    MOVC B,@A+DPTR
    END
