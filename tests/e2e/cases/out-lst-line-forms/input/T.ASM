; listing of every line form

    ; indented comment above the declaration, ORG 100H
    
	; tab first, X EQU 5 in a comment
cpu 8051.def ; EQU in the comment: Y EQU 1
; column-1 comment
        ; indented comment

K       EQU 33H
start:
	mov	a,#'x'	; tabs and case kept
loop:	sjmp	loop
LATER
	 
here:	ljmp	start	; back
NEXT: ; label and a comment
FIN:    ORG 10H
        end     ; lower case end
