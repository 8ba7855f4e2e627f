CPU AT89S52.DEF
        ORG 100H
        SJMP 10H
        DJNZ R7,0FEH
        CJNE A,#5,2
        SJMP -2
HERE:   JNB TI,HERE
        END
