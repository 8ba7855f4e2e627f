CPU 8051.DEF
    NOP
L:  NOP
    MOV UNDEF,@R2
    END
