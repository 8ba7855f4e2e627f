CPU 8051.DEF
    DB 1
    DB 2
    END