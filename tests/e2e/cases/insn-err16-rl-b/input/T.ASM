CPU 8051.DEF
    NOP
L:  NOP
    RL B
    END
