CPU 8051.DEF
    NOP
L:  NOP
    DA B
    END
