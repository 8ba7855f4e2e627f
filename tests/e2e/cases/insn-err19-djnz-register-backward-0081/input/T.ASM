CPU 8051.DEF
    ORG 81H
L:  NOP
    ORG 100H
    DJNZ R1,L
    END
