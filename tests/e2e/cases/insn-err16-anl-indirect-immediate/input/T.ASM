CPU 8051.DEF
    NOP
L:  NOP
    ANL @R0,#2
    END
