CPU 'chip.def'
    DB ACC
    END
