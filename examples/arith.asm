CPU 8051.DEF
; arith.asm - the arithmetic instructions, results from 30H upwards:
;   30H      38 + 45 in BCD with DA A                      83
;   31H-33H  1234H + 0F0DEH: low byte, high byte, carry    12 03 01
;   34H-35H  1000H - 0001H with SUBB: low byte, high byte  FF 0F
;   36H-37H  200 x 10 with MUL AB: low byte, high byte     D0 07
;   38H-39H  251 / 12 with DIV AB: quotient, remainder     14 0B
;   3AH      99 + 1 in BCD, the carry counted in R7        00, R7 = 1
;   3BH      0FAH + R3 (5), then INC A                     00
;   3CH      1 + @R0 (30H)                                 84
;   3DH      40H + 30H + carry (set)                       C4
;   3EH      50H - @R0 (30H)                               CD

START:  MOV A,#38H
        ADD A,#45H
        DA A
        MOV 30H,A
        MOV A,#34H
        ADD A,#0DEH
        MOV 31H,A
        MOV A,#12H
        ADDC A,#0F0H
        MOV 32H,A
        CLR A
        RLC A                   ; the carry into bit 0
        MOV 33H,A
        CLR C
        CLR A
        SUBB A,#1
        MOV 34H,A
        MOV A,#10H
        MOV R6,#0
        SUBB A,R6               ; subtracts the borrow
        MOV 35H,A
        MOV A,#200
        MOV B,#10
        MUL AB
        MOV 36H,A
        MOV 37H,B
        MOV A,#251
        MOV B,#12
        DIV AB
        MOV 38H,A
        MOV 39H,B
        MOV R7,#0
        MOV A,#99H
        ADD A,#1
        DA A
        MOV 3AH,A
        JNC NOCARRY
        INC R7
NOCARRY: MOV R3,#5
        MOV A,#0FAH
        ADD A,R3
        INC A
        MOV 3BH,A
        MOV R0,#30H
        MOV A,#1
        ADD A,@R0
        MOV 3CH,A
        SETB C
        MOV A,#40H
        ADDC A,30H
        MOV 3DH,A
        MOV A,#50H
        CLR C
        SUBB A,@R0
        MOV 3EH,A
DONE:   SJMP DONE
        END
