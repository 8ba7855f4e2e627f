CPU 8051.DEF
    NOP
INCLUDE ; nothing
    END
