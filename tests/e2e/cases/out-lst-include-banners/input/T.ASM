CPU 8051.DEF
        MOV A,#1
INCLUDE CHUNK.INC
        NOP
INCLUDE EMPTY.INC
include 'chunk.inc' ; again
        END
