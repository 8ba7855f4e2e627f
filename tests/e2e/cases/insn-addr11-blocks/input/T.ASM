CPU 8051.DEF
KB EQU 0C00H
    AJMP 7FFH                 ; E1 FF
    ORG 7FCH
    ACALL 7FFH                ; F1 FF
    AJMP 800H                 ; 01 00
AT800: ACALL 0FFFH            ; F1 FF
    AJMP INBLK                ; E1 F0
    AJMP 0A34H                ; 41 34
    ACALL KB                  ; 91 00
    ORG 0FF0H
INBLK: AJMP AT800             ; 01 00
    ORG 0FFCH
    AJMP 800H                 ; 01 00
    ACALL 1000H               ; 11 00
    AJMP 17FFH                ; E1 FF
    END
