CPU 8051.DEF
    NOP
L:  NOP
    MOV A,R8
    END
