" Writes, for the buffer's every line, the Vim syntax group of each
" character (its name, "" where none) as one JSON list of lists to the file
" named by g:out; the VS Code grammar test compares its scopes with them.
let s:lines = []
for s:lnum in range(1, line('$'))
  let s:names = []
  for s:col in range(1, len(getline(s:lnum)))
    call add(s:names, synIDattr(synID(s:lnum, s:col, 1), 'name'))
  endfor
  call add(s:lines, s:names)
endfor
call writefile([json_encode(s:lines)], g:out)
