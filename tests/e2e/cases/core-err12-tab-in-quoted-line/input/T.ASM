CPU 8051.DEF
    NOP
	foo	1
    END
