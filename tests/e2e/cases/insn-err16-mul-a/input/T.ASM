CPU 8051.DEF
    NOP
L:  NOP
    MUL A
    END
