CPU 8051.DEF
    NOP
L:  NOP
    XRL 30H,30H
    END
