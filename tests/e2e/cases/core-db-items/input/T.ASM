CPU 8051.DEF
    DB 1,2,3          ; 01 02 03
    DB 'AB',0         ; 41 42 00
    db 'a,b'          ; 61 2C 62
    DB -1             ; FF
    DB 1, 2           ; 01 02
    DB ';'            ; 3B
    db 'Ab';cd
    DB 'x y'          ; 78 20 79
    DB ACC, B         ; E0 F0
    DB -128,-255      ; 80 01
    END
