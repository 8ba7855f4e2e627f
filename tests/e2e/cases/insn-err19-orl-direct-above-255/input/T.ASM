CPU 8051.DEF
    NOP
L:  NOP
    ORL 100H,#1
    END
