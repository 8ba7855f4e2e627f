CPU 8051.DEF
    NOP
L:  NOP
    MOV 30H,@R
    END
