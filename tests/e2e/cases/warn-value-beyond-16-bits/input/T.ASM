CPU AT89S52.DEF
        LJMP 10000H
        MOV DPTR,#12345H
        MOV DPTR,#-1
        DW -1,0FFFFH
        END
