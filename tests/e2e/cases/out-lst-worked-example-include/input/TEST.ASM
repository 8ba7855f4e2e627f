CPU CHIP.DEF
; demo

COUNT EQU 10H
        ORG 0
START:  DB 1,2,3,4,5,6
        DW 1234H
LOOP:

INCLUDE TAB.INC
        END
