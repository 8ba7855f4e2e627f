CPU 8051.DEF
    NOP
L:  NOP
    MOV A,,#1
    END
