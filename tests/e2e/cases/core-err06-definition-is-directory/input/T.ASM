CPU DIRDEF
    NOP
    END
