CPU 8051.DEF
    NOP
L:  NOP
    {statement}
    NOP
    END
