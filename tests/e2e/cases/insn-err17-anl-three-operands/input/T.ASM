CPU 8051.DEF
    NOP
L:  NOP
    ANL A,#1,2
    END
