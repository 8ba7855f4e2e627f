CPU 8051.DEF
    NOP
L:  NOP
    CJNE 30H,#1,L
    END
