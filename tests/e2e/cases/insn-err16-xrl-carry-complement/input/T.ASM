CPU 8051.DEF
    NOP
L:  NOP
    XRL C,/20H
    END
