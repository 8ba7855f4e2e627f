CPU AT89S52.DEF
        MOV A,#$1B
        MOV A,#12B
        DW 111110000000000001B
        DB 0FFH,1010B,$1F,'B'
        END
