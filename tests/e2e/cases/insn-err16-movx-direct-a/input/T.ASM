CPU 8051.DEF
    NOP
L:  NOP
    MOVX 30H,A
    END
