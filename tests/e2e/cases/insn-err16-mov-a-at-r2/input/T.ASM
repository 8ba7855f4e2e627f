CPU 8051.DEF
    NOP
L:  NOP
    MOV A,@R2
    END
