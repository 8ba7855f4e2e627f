CPU 8051.DEF
    NOP
L:  NOP
    JMP @A+DPTR,X
    END
