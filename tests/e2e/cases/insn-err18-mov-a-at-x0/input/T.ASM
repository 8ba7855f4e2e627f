CPU 8051.DEF
    NOP
L:  NOP
    MOV A,@X0
    END
