CPU 8051.DEF
    DB 1
    DD -1
    END
