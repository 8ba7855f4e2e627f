CPU 8051.DEF
L0: NOP                       ; 00
    ORG 0F7FEH
    AJMP 0FFFFH               ; E1 FF
    ACALL 0F800H              ; 11 00
    ACALL TOP                 ; F1 FA
    ORG 0FFFAH
TOP: AJMP 0F800H              ; 01 00
    NOP                       ; 00
    NOP                       ; 00
    SJMP L0                   ; 80 00
    END
