CPU 8051.DEF
        ORG 0
        DB 1
        DB 2,3
        ORG 8
        DB 4
        END
