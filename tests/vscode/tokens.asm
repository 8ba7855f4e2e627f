CPU 'AT89S52.DEF' ; the name quoted
; TODO: a FIXME and an xxx in one comment, 'quoted; still comment'
NOP                 ; a mnemonic in column 1 stays a mnemonic
CPU.X EQU 1
12: DB 'a;b', '''', 'open
@R0 EQU 2
#1 EQU 3
$12 EQU 4
ADDR_1  EQU 0FFH
NUMS:   DB 10, 0AH, $0A, 1010B, 0b, 12h, CH, ADDH, DEADH, 1BH
        DB 'x', 12B3, 8051X, X8051
L1:     MOV A,@R0
        MOVC A,@A+DPTR
        MOVC a,@a+pc
        jmp @a+dptr
        MOVX @DPTR,A
        MOV R7,#-1
        SETB P1.0
        CLR P1_0
        mov psw,#0
        MUL AB
        CPL C
        PUSH ACC
        MOV B,SP
        mov dpl,dph
        MOV TH0,TL1
        ORL TMOD,#21H
        MOV SBUF,SCON
        ANL PCON,IE
        MOV IP,TCON
        XCHD A,@R1
        DW L1+1, NUMS-2
        DD 1
        ORG 100H
INCLUDE PART.INC
A+B:    NOP
	LJMP L1		; tab-indented
        END
