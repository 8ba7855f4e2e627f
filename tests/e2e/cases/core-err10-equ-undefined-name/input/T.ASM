CPU 8051.DEF
    DB 1
X EQU Y
    END
