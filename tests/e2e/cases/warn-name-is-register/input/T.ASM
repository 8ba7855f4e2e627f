CPU AT89S52.DEF
R0      EQU 7
AB      EQU 9
        MOV A,R0
        END
