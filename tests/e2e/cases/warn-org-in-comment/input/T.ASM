CPU AT89S52.DEF
        MOV A,#1 ; then ORG 100H
        NOP
        END
