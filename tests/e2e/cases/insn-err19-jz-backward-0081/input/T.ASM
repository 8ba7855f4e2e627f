CPU 8051.DEF
    ORG 81H
L:  NOP
    ORG 100H
    JZ L
    END
