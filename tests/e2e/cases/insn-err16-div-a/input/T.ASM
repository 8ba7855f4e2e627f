CPU 8051.DEF
    NOP
L:  NOP
    DIV A
    END
