CPU 8051.DEF
    NOP
    MOV A,
    END
