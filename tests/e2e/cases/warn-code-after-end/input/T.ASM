CPU AT89S52.DEF
        NOP
        END
; the rest of the file

LATER:  MOV A,#1
        NOP
