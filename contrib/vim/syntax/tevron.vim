" Vim syntax file
" Language:	tevron 8051 assembly
"
" Names and keywords are case-insensitive. A label (or the name an EQU
" line declares) starts in column 1; statements are indented; ";" outside
" single quotes starts a comment. Numbers: decimal, hexadecimal with a
" trailing H (any run of hexadecimal digits, so CH and ADDH are numbers
" too), binary with a trailing B, hexadecimal with a leading $, and
" character constants in single quotes.

if exists('b:current_syntax')
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

syntax case ignore

syntax keyword tevronMnemonic ACALL ADD ADDC AJMP ANL CJNE CLR CPL DA DEC DIV DJNZ INC
syntax keyword tevronMnemonic JB JBC JC JMP JNB JNC JNZ JZ LCALL LJMP MOV MOVC MOVX MUL NOP
syntax keyword tevronMnemonic ORL POP PUSH RET RETI RL RLC RR RRC SETB SJMP SUBB SWAP XCH
syntax keyword tevronMnemonic XCHD XRL
syntax keyword tevronDirective CPU EQU ORG END INCLUDE DB DW DD
syntax keyword tevronRegister A C AB DPTR PC R0 R1 R2 R3 R4 R5 R6 R7
syntax match tevronRegister "@\%(R[01]\|DPTR\|A+DPTR\|A+PC\)\>"
" The 8051 core's registers, which every definition file declares.
syntax keyword tevronSfr ACC B PSW SP DPL DPH P0 P1 P2 P3 IE IP TCON TMOD TL0 TL1 TH0 TH1
syntax keyword tevronSfr SCON SBUF PCON

syntax match tevronImmediate "#"
syntax match tevronNumber "\<\d\+\>"
syntax match tevronNumber "\<\d\+B\>"
syntax match tevronNumber "\<\x\+H\>"
syntax match tevronNumber "\$\x\+\>"
syntax match tevronString "'[^']*'"
syntax match tevronLabel "^[^ \t;':]\+:\="
syntax match tevronComment ";.*$" contains=tevronTodo
syntax keyword tevronTodo contained TODO FIXME XXX

highlight default link tevronMnemonic Statement
highlight default link tevronDirective PreProc
highlight default link tevronRegister Type
highlight default link tevronSfr Identifier
highlight default link tevronImmediate Special
highlight default link tevronNumber Number
highlight default link tevronString String
highlight default link tevronLabel Label
highlight default link tevronComment Comment
highlight default link tevronTodo Todo

let b:current_syntax = 'tevron'

let &cpo = s:cpo_save
unlet s:cpo_save
