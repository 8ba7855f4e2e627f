; the source names its files from its own folder
CPU chip.def
    MOV P1,#1
INCLUDE TAB.INC ; tables
    END
