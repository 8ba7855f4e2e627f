CPU 8051.DEF
    DB 1
    ORG 1000H
    END
