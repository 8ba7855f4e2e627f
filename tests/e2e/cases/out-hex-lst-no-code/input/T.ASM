; nothing to assemble
CPU 8051.DEF
K       EQU 10H
        ORG 100H
START:
        ; no statement
        END
