CPU 8051.DEF
    NOP
L:  NOP
    PUSH #1
    END
