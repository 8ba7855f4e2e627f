; the definition file as opened, the included file with a make variable sign in its name
CPU chip.def
START:  MOV P1,#1
INCLUDE 'a$b.inc'
        END
