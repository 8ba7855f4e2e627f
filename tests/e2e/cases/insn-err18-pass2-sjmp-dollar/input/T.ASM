CPU 8051.DEF
    NOP
L:  NOP
    SJMP $
    NOP
    END
