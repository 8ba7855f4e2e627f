CPU DEFS\CHIP.DEF
    MOV P1,#1
INCLUDE inc\tab.inc
    END
