" Filetype detection for tevron 8051 assembly sources.
"
" Many assemblers use the .asm extension, so a file is taken for a tevron
" source by its content: its first line that is neither blank nor a comment
" names the chip's definition file, as in "CPU AT89S52.DEF". Included files
" have no such line; give them a modeline such as "; vim: ft=tevron" (Debian's
" Vim reads modelines only after "set modeline"). This file is read by
" "filetype on" (or "filetype plugin on"), which has to come after the line
" that adds its folder to 'runtimepath'.

function! s:IsTevronSource() abort
  for lnum in range(1, min([line('$'), 50]))
    let text = getline(lnum)
    if text =~# '^\s*\%(;.*\)\=\r\=$'
      continue
    endif
    return text =~? '^cpu\s*''\=[^;'']*\.def''\=\s*\%(;.*\)\=\r\=$'
  endfor
  return 0
endfunction

autocmd BufRead * if s:IsTevronSource() | set filetype=tevron | endif
