; above
CPU8051.DEF ; no blank after the word, ORG 100H and X EQU 5 in the comment
CPU:    NOP
        SJMP CPU
        END
