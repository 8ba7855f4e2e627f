CPU 8051.DEF
K EQU 10H
    NOP
    JC K
    END
