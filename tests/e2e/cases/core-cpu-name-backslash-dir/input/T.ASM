CPU defs\chip.def
    DB ACC
    END
