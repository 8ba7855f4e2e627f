CPU 8051.DEF
    NOP
L:  NOP
    ADD A,@R00
    END
