CPU 8051.DEF
    DB 1
    db      ; nothing
    END
