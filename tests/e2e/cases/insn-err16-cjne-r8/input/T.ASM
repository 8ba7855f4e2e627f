CPU 8051.DEF
    NOP
L:  NOP
    CJNE R8,#1,L
    END
