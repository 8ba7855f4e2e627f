CPU 8051.DEF
    NOP
    ACALL 1,2,3
    END
