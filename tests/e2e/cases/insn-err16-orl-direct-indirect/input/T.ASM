CPU 8051.DEF
    NOP
L:  NOP
    ORL 30H,@R0
    END
