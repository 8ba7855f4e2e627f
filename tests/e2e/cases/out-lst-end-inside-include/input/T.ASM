CPU 8051.DEF
        NOP
INCLUDE MID.INC
        DB 99 ; never read
