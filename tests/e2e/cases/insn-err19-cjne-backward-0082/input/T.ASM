CPU 8051.DEF
    ORG 82H
L:  NOP
    ORG 100H
    CJNE A,#1,L
    END
