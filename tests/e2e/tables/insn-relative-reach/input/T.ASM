CPU 8051.DEF
    ORG {back}
BACK:
    ORG 100H
    {statement}
    ORG {ahead}
AHEAD:
    END
