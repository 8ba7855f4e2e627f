CPU 8051.DEF
    NOP
    DJNZ 100H,L
L:  NOP
    END
