CPU 8051.DEF
    NOP
L:  NOP
    MOV @R2,A
    END
