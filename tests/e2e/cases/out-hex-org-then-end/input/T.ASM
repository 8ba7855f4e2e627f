CPU 8051.DEF
        DB 1,2,3
        ORG 100H
        END
