CPU 8051.DEF
    DB 1
    DW 1, 10H
    END
