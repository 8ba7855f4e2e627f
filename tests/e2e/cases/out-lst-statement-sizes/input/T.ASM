CPU 8051.DEF
        NOP
        MOV A,#12H
        LJMP 1234H
        DB 1,2,3,4
TABLE:  DB 1,2,3,4,5
        DD 11223344H,55667788H
        DB 1,2,3,4,5,6,7,8,9
        DW 1,2,3,4,5,6
        DB 'ABCDEFGHIJKLM'
        END
