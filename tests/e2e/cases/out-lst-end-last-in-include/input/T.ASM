CPU 8051.DEF
        NOP
INCLUDE LAST.INC
        DB 99 ; never read
