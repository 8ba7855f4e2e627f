CPU 8051.DEF
    NOP
L:  NOP
    SUBB A,R9
    END
