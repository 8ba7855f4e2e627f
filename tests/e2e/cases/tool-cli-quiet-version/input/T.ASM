CPU 8051.DEF
    DB 1
    END
