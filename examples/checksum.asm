CPU 8051.DEF
; checksum.asm - reads a table of LENGTH bytes from code memory with
; MOVC A,@A+DPTR and leaves the 16-bit sum of its bytes in 40H (low)
; and 41H (high) and the XOR of all its bytes in 42H. Then it reads a
; constant placed between two instructions with MOVC A,@A+PC into 43H.

LENGTH  EQU 8

START:  MOV DPTR,#TABLE         ; a forward reference
        MOV R2,#0               ; index into the table
        MOV 40H,#0
        MOV 41H,#0
        MOV 42H,#0
NEXT:   MOV A,R2
        MOVC A,@A+DPTR
        XRL 42H,A
        ADD A,40H
        MOV 40H,A
        CLR A                   ; keeps the carry
        ADDC A,41H
        MOV 41H,A
        INC R2
        CJNE R2,#LENGTH,NEXT
        MOV A,#2                ; the constant stands 2 bytes on
        MOVC A,@A+PC
        SJMP GOT
        DB 5AH
GOT:    MOV 43H,A
DONE:   SJMP DONE

TABLE:  DB 10H,20H,30H,0FFH,0FEH,7FH,80H,55H
        END
