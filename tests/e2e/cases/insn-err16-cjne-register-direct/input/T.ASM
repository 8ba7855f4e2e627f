CPU 8051.DEF
    NOP
L:  NOP
    CJNE R1,1,L
    END
