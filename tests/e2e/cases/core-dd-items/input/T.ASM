CPU 8051.DEF
    DD 12345678H,1AH          ; 12 34 56 78 00 00 00 1A
    DD H,5                    ; 00 00 00 00 00 00 00 05
    DD 2147483647,0           ; 7F FF FF FF 00 00 00 00
    DD 00000001H,FFFFFFFFH    ; 00 00 00 01 FF FF FF FF
    DD 0000000000005,1BH      ; 00 00 00 05 00 00 00 1B
    DD 1,2                    ; 00 00 00 01 00 00 00 02
    dd 0abcdefh               ; 00 AB CD EF
    END
