CPU AT89S52.DEF
NOP
        SETB P1.0
        END
