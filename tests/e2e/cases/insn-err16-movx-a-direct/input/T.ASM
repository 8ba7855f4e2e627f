CPU 8051.DEF
    NOP
L:  NOP
    MOVX A,30H
    END
