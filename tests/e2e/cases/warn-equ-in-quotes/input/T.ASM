CPU AT89S52.DEF
        NOP
        DB 'x EQU y'
        END
