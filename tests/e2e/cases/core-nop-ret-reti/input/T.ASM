CPU 8051.DEF
    NOP
    RET
    RETI
    nop ,
    RET ,
    END
