CPU 8051.DEF
    NOP
	SJMP	NOWHERE	; skok donikad
    END
