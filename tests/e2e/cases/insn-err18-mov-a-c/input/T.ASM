CPU 8051.DEF
    NOP
L:  NOP
    MOV A,C
    END
