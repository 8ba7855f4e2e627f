; chip test
cpu	8051.def
    NOP
    END
