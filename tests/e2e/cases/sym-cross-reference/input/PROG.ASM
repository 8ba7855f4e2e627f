; the table agrees with what the passes did
CPU CHIP.DEF
COUNT    EQU 10
UNUSED   EQU 5
ALIAS    EQU COUNT
BLINK_LOOP_1: MOV R7,#COUNT
        DJNZ R7,BLINK_LOOP_2    ; one name: ten characters count
        SJMP FWD
        MOV P1,A
        MOV P1,P1
NEXT:   NOP
FWD:    LJMP BLINK_LOOP_1
        LCALL LATE
        NOP           ; JUMP TO ORG 110H
AFTER:  NOP
LATE    EQU 30H
ORIGIN  EQU 200H
        ORG ORIGIN
TABLE:  DB COUNT, 1, 2
        DW ALIAS
INCLUDE inc.asm
        MOV DPTR,#TABLE
        LJMP FWD               ; the constant comes first
FWD     EQU 7
        END
