CPU 8051.DEF
    ORG 100H
    SJMP L
    ORG 182H
L:  NOP
    END
