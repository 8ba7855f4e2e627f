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
"
" The program upper-cases a name written without quotes and finds the file
" whatever the letter case of its name, so the report may name PART.INC
" for the file part.inc; and a name that the current directory does not
" hold is looked up from the main source's folder, so after :make from
" another folder the report may name an included file by its path from
" the source's folder.
" After :make such entries are pointed at the file on disk. The same step
" drops the line break that joining the report's lines puts in front of
" the message.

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
" The file line opens an entry, the line-number line gives its line and
" text, the quoted source line closes it.
CompilerSet errorformat=
      \%EZbior:\ \"%f\",
      \%CBlad\ w\ %l\ linii:\ %m,
      \%Z\"%.%#\",
      \%-GKompilacja\ zakonczona\ pomyslnie\ !,
      \%+G%.%#\ !,
      \%+G%.%#\ !\ linia\ %.%#,
      \%-G%.%#

" The file whose path, seen from `folder` ('' for the current directory),
" matches `name` component by component, letter case aside (a "\" counts
" as "/"), as the program looks files up; '' if none.
function! s:FileOnDisk(folder, name) abort
  let name = substitute(a:name, '\\', '/', 'g')
  let path = name =~# '^/' ? '/' : a:folder
  for part in split(name, '/')
    let folder = path ==# '' ? '.' : path
    if part ==# '.' || part ==# '..'
      let found = [part]
    else
      let found = isdirectory(folder) ? filter(readdir(folder), {_, entry -> entry ==? part}) : []
    endif
    if empty(found)
      return ''
    endif
    let path = (path ==# '' || path ==# '/' ? path : path . '/') . found[0]
  endfor
  return filereadable(path) ? path : ''
endfunction

" The file the program read for `name`: from the current directory, else
" from the folder of the main source (the buffer :make ran on).
function! s:FileTheProgramRead(name) abort
  let found = s:FileOnDisk('', a:name)
  let folder = expand('%:h')
  if found ==# '' && folder !=# '.' && a:name !~# '^/'
    let found = s:FileOnDisk(folder, a:name)
  endif
  return found
endfunction

function! s:TidyEntries() abort
  let entries = getqflist()
  for entry in entries
    let entry.text = substitute(entry.text, '^\n', '', '')
    let name = entry.bufnr > 0 ? bufname(entry.bufnr) : ''
    let found = name ==# '' || filereadable(name) ? '' : s:FileTheProgramRead(name)
    if found !=# ''
      let entry.filename = found
      unlet entry.bufnr
    endif
  endfor
  call setqflist(entries, 'r')
endfunction

augroup tevron_compiler
  autocmd!
  autocmd QuickFixCmdPost make,cfile,cgetfile if get(b:, 'current_compiler', '') ==# 'tevron' | call s:TidyEntries() | endif
augroup END

let &cpo = s:cpo_save
unlet s:cpo_save
