CPU 8051.DEF
    NOP
INCLUDE lib\sub.inc
    END
