CPU 8051.DEF
    ORG 100H
    CJNE A,#1,L
    ORG 183H
L:  NOP
    END
