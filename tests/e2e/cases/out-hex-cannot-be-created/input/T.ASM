CPU 8051.DEF
        NOP
        END
