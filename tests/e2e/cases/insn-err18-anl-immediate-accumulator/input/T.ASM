CPU 8051.DEF
    NOP
L:  NOP
    ANL #1,A
    END
