CPU 8051.DEF
    NOP
L:  NOP
    DJNZ 30H,X
    NOP
    END
