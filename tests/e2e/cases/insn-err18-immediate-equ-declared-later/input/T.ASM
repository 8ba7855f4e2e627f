CPU 8051.DEF
    NOP
    MOV A,#K
K EQU 5
    END
