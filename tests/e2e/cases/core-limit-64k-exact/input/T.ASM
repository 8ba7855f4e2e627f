CPU 8051.DEF
    ORG 65534
    DB 1
    ORG -1
    DB 2
    END
