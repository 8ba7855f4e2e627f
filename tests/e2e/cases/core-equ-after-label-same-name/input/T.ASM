CPU 8051.DEF
; A label, then an EQU of the same name: pass 2 gives the name the EQU value
B1:     NOP
        LJMP B1
        MOV DPTR,#B1
        AJMP B1
        SJMP B1
B1      EQU 30H
        LJMP B1
        END
