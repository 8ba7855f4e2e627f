CPU 8051.DEF
    DB 1
X EQU 1
X: NOP
    END
