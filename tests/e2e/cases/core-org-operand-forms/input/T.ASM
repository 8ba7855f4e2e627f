CPU 8051.DEF
LOC     EQU 20
    ORG H2
    DB 1
    ORG 100B
    DB 2
    ORG 1 0;X
    DB 3
    ORG 000000000000000120H
    DB 4
    ORG LOC
    DB 5
    ORG 1 8H
    DB 6
    ORG $1C
    DB 7
    ORG 20H;START
    DB 8
    ORG P0
    DB 9
    ORG 129
    DB 10
    END
