CPU 8051.DEF
    AJMP F
    ORG 800H
F:  NOP
    END
