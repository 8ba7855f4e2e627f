CPU 8051.DEF
    NOP
    AJMP
    END
