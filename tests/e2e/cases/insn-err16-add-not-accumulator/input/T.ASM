CPU 8051.DEF
    NOP
L:  NOP
    ADD B,#1
    END
