CPU 8051.DEF
    NOP
    CJNE A,#K,L
L:  NOP
    END
