CPU 8051.DEF
    NOP
L:  NOP
    ORL #1,#2
    END
