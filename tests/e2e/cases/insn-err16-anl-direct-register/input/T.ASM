CPU 8051.DEF
    NOP
L:  NOP
    ANL 30H,R1
    END
