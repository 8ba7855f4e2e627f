" Vim compiler file
" Compiler:	tevron, the two-pass cross-assembler for the 8051
"
" :compiler tevron sets 'makeprg' to assemble the current file with an
" Intel-HEX file and a listing (change the options with :setlocal makeprg)
" and 'errorformat' to turn the program's error report into a quickfix
" entry. The report names the file (the main source or the included file)
" and the line:
"
"	Zbior: "PROG.ASM"
"	Blad w 12 linii: Nieznany mnemonik
"	"    MOVE A,#1"
"
" Errors that name no source line (no CPU line, definition file not found,
" an unknown option and the like) become entries with their text only.

if exists('current_compiler')
  finish
endif
let current_compiler = 'tevron'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=tevron\ /H\ /L\ %:S
" The file line sets the file for the line that follows it.
CompilerSet errorformat=
      \%-PZbior:\ \"%f\",
      \%EBlad\ w\ %l\ linii:\ %m,
      \%Z\"%.%#\",
      \%-GKompilacja\ zakonczona\ pomyslnie\ !,
      \%+G%.%#\ !,
      \%+G%.%#\ !\ linia\ %.%#,
      \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
