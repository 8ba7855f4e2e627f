CPU 8051.DEF
; blink.asm - toggles the LED on pin P1.0, with a software delay after
; every edge. After EDGES edges it leaves the number of edges in 30H
; and the port state in 31H, and stops in a tight loop.

LED     EQU P1_0                ; the LED pin
EDGES   EQU 5                   ; how many times the pin changes

START:  MOV P1,#0FFH            ; all pins high, LED off
        MOV R5,#EDGES
        MOV 30H,#0
TOGGLE: CPL LED
        INC 30H
        ACALL DELAY             ; short call within the first 2 KB
        DJNZ R5,TOGGLE
        LCALL DELAY             ; long call, any address
        MOV 31H,P1
DONE:   SJMP DONE

; DELAY - 3 outer passes of 10 inner passes; uses R6 and R7.
DELAY:  MOV R6,#3
DLY1:   MOV R7,#10
DLY2:   DJNZ R7,DLY2
        DJNZ R6,DLY1
        RET
        END
