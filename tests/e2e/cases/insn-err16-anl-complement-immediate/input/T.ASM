CPU 8051.DEF
    NOP
L:  NOP
    ANL /1,#2
    END
