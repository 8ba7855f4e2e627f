CPU 8051.DEF
    NOP
L:  NOP
    XCH A,@X
    END
