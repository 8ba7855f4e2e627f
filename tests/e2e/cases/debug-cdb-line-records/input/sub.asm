SUB:    MOV A,#1
        RET
