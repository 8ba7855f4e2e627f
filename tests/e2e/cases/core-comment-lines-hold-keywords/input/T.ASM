CPU 8051.DEF
; ORG 10H in a comment line
; X EQU 5 in a comment line
; the END in a comment line
X EQU 5 ; ORG 4
    DB 1
X EQU 6
    DB X
    END
