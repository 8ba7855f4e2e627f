CPU 8051.DEF
    NOP
L:  NOP
    XCH B,A
    END
