CPU ' '  ''
    NOP
    END
