; header

   ; indented comment
L1: db 1
    NOP
CPU 8051.DEF
    END
