CPU AT89S52.DEF
LOOP:   NOP
LOOP    EQU 5
        SJMP LOOP
        LJMP LOOP
        END
