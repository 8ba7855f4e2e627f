CPU 8051.DEF
    DB 1
    ORG 10H
    DB 1,2
    ORG 11H
    END
