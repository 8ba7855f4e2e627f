CPU 8051.DEF
    NOP
L:  NOP
    INC 100H
    END
