CPU 8051.DEF
    NOP
L:  NOP
    ANL A,@X1
    END
