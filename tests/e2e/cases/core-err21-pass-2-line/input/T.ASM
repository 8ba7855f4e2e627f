; chip test

  ; indented
CPU 8051.DEF
    DB 1
    DD 1H2H
    END
