CPU 8051.DEF
    NOP
    AJMP L,X
    END
