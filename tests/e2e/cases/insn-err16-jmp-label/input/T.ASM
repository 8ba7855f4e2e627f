CPU 8051.DEF
    NOP
L:  NOP
    JMP L
    END
