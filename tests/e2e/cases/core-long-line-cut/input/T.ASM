CPU 8051.DEF
    NOP                                                                                                                                                                                                                                                        FOO
    DB 1
    END
