CPU 8051.DEF
    NOP
L:  NOP
    CJNE A,#1
    END
