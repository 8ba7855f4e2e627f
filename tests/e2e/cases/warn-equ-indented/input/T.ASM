CPU AT89S52.DEF
    COUNT EQU 5
        MOV A,#COUNT
        END
