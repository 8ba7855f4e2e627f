SUB:    MOV P1,A
        RET
