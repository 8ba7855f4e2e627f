CPU 8051.DEF
    db 1
L1: nop
    foo a,b
    END
