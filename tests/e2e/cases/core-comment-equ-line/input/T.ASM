CPU 8051.DEF
    DB 1 ; X EQU 5
    DB 2,,2
    END
