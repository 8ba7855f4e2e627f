CPU 8051.DEF
    NOP
L:  NOP
    XCH A,#1
    END
