CPU 8051.DEF
; bits.asm - bit operations on the bit-addressable RAM at 20H and 21H.
; Flags in 20H: READY (bit 00H), ERROR (bit 01H), MODE (bit 02H).
; Results of carry operations go to bits 08H to 0BH (RAM 21H).
; R1 counts the tests that went as they should (4 when all did, FF when
; one failed), R2 gets a copy of 20H, A the same with bit 7 set.

FLAGS   EQU 20H
READY   EQU 00H
ERROR   EQU 01H
MODE    EQU 02H
RESULTS EQU 21H
RES0    EQU 08H
RES1    EQU 09H
RES2    EQU 0AH
RES3    EQU 0BH

START:  MOV FLAGS,#0
        MOV RESULTS,#0
        MOV R1,#0
        SETB READY
        CPL MODE                ; MODE becomes 1
        CLR ERROR
        MOV C,READY
        ANL C,/ERROR            ; 1 and not 0
        MOV RES0,C
        ORL C,ERROR
        CPL C
        MOV RES1,C
        JB READY,SEEN
        MOV R1,#0EEH
SEEN:   INC R1
        JNB MODE,FAIL
        INC R1
        JBC MODE,WASSET         ; jumps and clears MODE
        SJMP FAIL
WASSET: INC R1
        JBC MODE,FAIL           ; MODE is 0 now: no jump
        INC R1
        SETB C
        MOV RES2,C
        ORL C,/MODE             ; 1 or not 0
        ANL C,ERROR             ; and 0
        MOV RES3,C
        JC FAIL
        MOV A,FLAGS
        MOV R2,A
        SETB ACC_7
        JNB ACC_0,FAIL
DONE:   SJMP DONE

FAIL:   MOV R1,#0FFH
        SJMP DONE
        END
