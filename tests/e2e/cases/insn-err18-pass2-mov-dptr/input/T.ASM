CPU 8051.DEF
    NOP
L:  NOP
    MOV DPTR,#X
    NOP
    END
