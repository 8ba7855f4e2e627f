CPU 8051.DEF
    NOP
L:  NOP
    MOVX A,@R2
    END
