CPU 8051.DEF
    NOP
L:  NOP
    XCHD A,B
    END
