CPU 8051.DEF
    NOP
L:  NOP
    ANL C,#1
    END
