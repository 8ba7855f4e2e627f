; code below the first label has a function of its own
CPU CHIP.DEF
        LJMP START
        ORG 30H
START:  MOV A,#1
LOOP:   INC A
        ACALL SUB
        SJMP LOOP
TABLE:  DB 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17
INCLUDE sub.asm
LAST:
ODD$NAME:
        END
