CPU 8051.DEF
    NOP
L:  NOP
    MOV @R0,@R1
    END
