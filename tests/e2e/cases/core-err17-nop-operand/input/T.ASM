CPU 8051.DEF
    DB 1
    NOP 1
    END
