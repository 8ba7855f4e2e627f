cpu 80 51.def ; chip
    DB ACC
    END
