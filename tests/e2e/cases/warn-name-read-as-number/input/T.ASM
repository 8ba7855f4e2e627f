CPU AT89S52.DEF
CH      EQU 5
BEEFH:  MOV A,#CH
        LJMP BEEFH
        END
