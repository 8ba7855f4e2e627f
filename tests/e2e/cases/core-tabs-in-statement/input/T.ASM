CPU 8051.DEF
	DB	'a	b'
	END
