CPU 8051.DEF
    DB 0FFH,FFH,1BH,0BH       ; FF FF 1B 0B
    DB 0B,1B,12B,-10B         ; 00 01 0C F6
    DB $1F,$1B,+5,'A'         ; 1F 01 05 41
    DB 11111111B,$FFFFFFFF    ; FF FF
    DB $00000000FF,-129,-2147483647 ; FF 7F 01
    DB 'a',11B                ; 61 03
    END
