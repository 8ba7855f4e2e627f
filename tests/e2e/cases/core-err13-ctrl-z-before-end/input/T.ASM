CPU 8051.DEF
    DB 1,2,3
    END
