CPU 8051.DEF
ONE     EQU 1
; TWO EQU 2 is only a comment
TWO     EQU 0ABCDH
;THREE EQU 3
ALIAS   EQU ACC
        ORG 20H ; Y EQU 5 is no EQU line
big     equ 70000
CH:     EQU 'a'
        MOV A,#ONE
LAST    EQU SP ; same as SP
        END
