CPU 8051.DEF
; jumptab.asm - runs the commands 0 to 3 in turn through a jump table
; of AJMP entries with JMP @A+DPTR. Each command leaves its mark in RAM
; (50H to 53H), and the loop adds every command number to the total in
; 54H. The commands lie in a second block of code from address 100H.

START:  MOV R4,#0               ; command number
        MOV 54H,#0
LOOP:   MOV A,R4
        RL A                    ; an AJMP entry is 2 bytes long
        MOV DPTR,#JTAB
        JMP @A+DPTR
JTAB:   AJMP CMD0
        AJMP CMD1
        AJMP CMD2
        AJMP CMD3
NEXT:   MOV A,R4
        ADD A,54H
        MOV 54H,A
        INC R4
        CJNE R4,#4,LOOP
DONE:   SJMP DONE

        ORG 100H
CMD0:   MOV 50H,#11H
        LJMP NEXT
CMD1:   MOV 51H,#22H
        AJMP NEXT
CMD2:   MOV 52H,#33H
        SJMP BACK
CMD3:   MOV 53H,#44H
BACK:   LJMP NEXT
        END
