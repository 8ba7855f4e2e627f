CPUX.DEF
    DB ACC
    END
