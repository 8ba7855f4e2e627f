CPU 8051.DEF
    NOP
L:  NOP
    CJNE @R2,#1,L
    END
