CPU 8051.DEF
    DB 1
    DB 1,256
    END
