CPU 8051.DEF
INCLUDE 'my file.inc' ; tables
INCLUDE: lib\sub.inc
    END
