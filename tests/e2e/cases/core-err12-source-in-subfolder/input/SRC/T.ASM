CPU 8051.DEF
    NOP
    FOO
    END
