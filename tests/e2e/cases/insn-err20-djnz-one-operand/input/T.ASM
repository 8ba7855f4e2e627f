CPU 8051.DEF
    NOP
L:  NOP
    DJNZ R1
    END
