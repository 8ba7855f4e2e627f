; no declaration in column 1
    NOP
    CPU 8051.DEF
    END
