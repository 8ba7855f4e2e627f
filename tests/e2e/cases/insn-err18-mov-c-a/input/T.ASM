CPU 8051.DEF
    NOP
L:  NOP
    MOV C,A
    END
