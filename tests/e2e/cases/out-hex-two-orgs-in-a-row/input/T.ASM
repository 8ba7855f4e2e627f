CPU 8051.DEF
        DB 1,2
        ORG 10H
        ORG 20H
        DB 3,4,5
        DB 6
        END
