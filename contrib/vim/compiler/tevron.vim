" Vim compiler file
" Compiler:	tevron, the two-pass cross-assembler for the 8051
"
" :compiler tevron sets 'makeprg' to assemble the current file with an
" Intel-HEX file and a listing, warnings on (change the options with
" :setlocal makeprg), in the program's one-line form of its messages:
"
"	PROG.ASM:12: error 12: Nieznany mnemonik
"	PART.INC:3: warning 4: Dwie rozne nazwy ... [detail]
"
" Every error that has a place names its file and line: a line of the
" main source or of an included file, the CPU line (errors 4 to 7), the
" definition file's line (8 and 9). The file is named by the path the
" program opened it by, from the folder it ran in. Errors that concern no
" file (no argument, no memory) name the program instead and become
" entries with their text only.

if exists('current_compiler')
  finish
endif
let current_compiler = 'tevron'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=tevron\ --diagnostics=gnu\ /W\ /H\ /L\ %:S
" The "In file included from" line in front of a message from an included
" file names the INCLUDE line; the message itself is the entry.
CompilerSet errorformat=
      \%-GIn\ file\ included\ from\ %f:%l:,
      \tevron:\ %trror\ %n:\ %m,
      \%f:%l:\ %trror\ %n:\ %m,
      \%f:%l:\ %tarning\ %n:\ %m,
      \%f:\ %trror\ %n:\ %m,
      \%-GKompilacja\ zakonczona\ pomyslnie\ !,
      \%+G%.%#\ !,
      \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
