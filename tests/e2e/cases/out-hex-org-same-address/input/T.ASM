CPU 8051.DEF
        DB 1,2,3,4,5
        ORG 5
; comment line
HERE:
K       EQU 7
        ; indented comment

        DB 6,K
        DB 8
        END
