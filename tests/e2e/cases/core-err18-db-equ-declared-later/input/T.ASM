CPU 8051.DEF
    DB 1
    DB Y
Y EQU 1
    END
