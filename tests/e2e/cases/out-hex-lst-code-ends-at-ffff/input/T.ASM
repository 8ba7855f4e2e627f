CPU 8051.DEF
        ORG 0FFDFH
        NOP
        DB 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16
        LJMP 0FFDFH
        DD 11223344H
        DW 5566H
        MOV A,#77H
        DB 8,9,10,11,12
        END
