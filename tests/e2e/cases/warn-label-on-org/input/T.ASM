CPU AT89S52.DEF
START:  ORG 100H
        NOP
        LJMP START
        END
