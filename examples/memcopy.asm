CPU 8051.DEF
; memcopy.asm - moves a zero-ended text through the three memories:
; from code (MOVC) to internal RAM at 40H through @R0, from there to
; external RAM at 0200H with MOVX @DPTR, and back to internal RAM at
; 60H with MOVX A,@R1 (P2 holds the page). Then a CJNE loop counts the
; characters into R2, the count is written to external RAM at 02F0H,
; and XCHD and XCH change the first two characters at 60H.

XPAGE   EQU 02H

START:  MOV DPTR,#TEXT
        MOV R0,#40H
COPY1:  CLR A
        MOVC A,@A+DPTR
        MOV @R0,A
        INC DPTR
        INC R0
        JNZ COPY1               ; the zero is copied too
        MOV R0,#40H
        MOV DPTR,#0200H
COPY2:  MOV A,@R0
        MOVX @DPTR,A
        INC DPTR
        INC R0
        CJNE R0,#46H,COPY2
        MOV P2,#XPAGE
        MOV R1,#0
        MOV R0,#60H
COPY3:  MOVX A,@R1
        MOV @R0,A
        INC R1
        INC R0
        CJNE R1,#6,COPY3
        MOV R0,#60H
        MOV R2,#0
COUNT:  CJNE @R0,#0,MORE
        SJMP COUNTED
MORE:   INC R0
        INC R2
        SJMP COUNT
COUNTED: MOV A,R2
        MOV R1,#0F0H
        MOVX @R1,A
        MOV R0,#60H
        MOV A,#0A5H
        XCHD A,@R0              ; swaps the low nibbles
        XCH A,61H
DONE:   SJMP DONE

TEXT:   DB 'Hello',0
        END
