CPU 8051.DEF
AC      EQU 7
X       EQU ABC         first B dropped: AC
Y       EQU B           B dropped: empty binary text is 0
Z       EQU ACC
CH      EQU 'A'
 X      EQU 10          blank column 1: empty name
    DB X,Y,Z,CH         ; 07 00 E0 0C
    DB 3,,3             ; 03 0A 03
    ORG 
    DB 1
    END
