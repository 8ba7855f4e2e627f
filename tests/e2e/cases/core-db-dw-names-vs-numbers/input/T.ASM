CPU 8051.DEF
MATH    EQU 5
AB      EQU 7
ADDH    EQU 1
BB      EQU 9
    DB MATH,AB,BB      ; 05 07 09
    DW ADDH            ; 0A DD: a hexadecimal number, not the name
    END
