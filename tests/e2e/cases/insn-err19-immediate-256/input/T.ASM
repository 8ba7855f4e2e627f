CPU 8051.DEF
    NOP
    MOV A,#256
    END
