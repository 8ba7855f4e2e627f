CPU 8051.DEF
    NOP
L:  NOP
    CJNE @R0,1,L
    END
