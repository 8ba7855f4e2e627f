CPU 8051.DEF
    DB 1
    ORG 0FFFFH
    DB 1
    ORG 0FFFFH
    END
