#!/usr/bin/env bash
# Checks the Vim support of contrib/vim against the real program: :make
# with ":compiler tevron" turns the one-line messages of an error in a main
# source, an included file, at the CPU line and in the definition file, and
# of a warning, into quickfix entries with the right file, line, type and
# text;
# the filetype is detected by the CPU line; the syntax groups fall where
# they should.
# Usage: vim_support_test.sh TEVRON_BUILD_FOLDER SOURCE_TREE
set -euo pipefail
build=$1 tree=$2
command -v vim >/dev/null || { echo "vim not found (Debian package vim)"; exit 77; }
vim --version | grep -q '+quickfix' || { echo "this vim has no quickfix list (install Debian package vim)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export PATH="$build:$PATH" HOME="$work"
cp "$tree/examples/8051.DEF" .

printf '; a mistake in the main source\r\nCPU 8051.DEF\r\n    MOV A,#1\r\n    MOVE A,#2\r\n    END\r\n' > MAIN.ASM
printf 'CPU 8051.DEF\r\n    NOP\r\nINCLUDE PART.INC\r\n    END\r\n' > TOP.ASM
printf '    NOP\r\n    MOV A,MISSING\r\n' > PART.INC
printf 'CPU 8051.DEF\r\n    NOP\r\n    END\r\n' > GOOD.ASM
printf 'CPU NOSUCH.DEF\r\n    END\r\n' > NODEF.ASM
mkdir Lib Src
printf 'CPU 8051.DEF\r\n    NOP\r\nINCLUDE lib\\part2.inc\r\n    END\r\n' > LOWER.ASM
printf '    NOP\r\n    MOV A,MISSING\r\n' > Lib/Part2.inc
printf 'CPU 8051.DEF\r\nINCLUDE ../lib/part2.inc\r\n    END\r\n' > Src/UP.ASM
printf 'CPU BAD.DEF\r\n    END\r\n' > BADDEF.ASM
# A project whose source names its files from its own folder, assembled
# from the folder above.
mkdir -p Proj/Src
printf 'CPU chip.def\r\n    NOP\r\nINCLUDE INC\\PART3.INC\r\n    END\r\n' > Proj/Src/FAR.ASM
cp 8051.DEF Proj/Src/Chip.def
mkdir Proj/Src/inc
printf '    NOP\r\n    MOV A,MISSING\r\n' > Proj/Src/inc/Part3.inc
printf 'A broken chip\r\n*\r\nX EQU\r\n' > BAD.DEF
printf 'CPU 8051.DEF\r\nNOP\r\n    END\r\n' > WARN.ASM

# Runs vim without any user set-up on FILE and the given commands; the
# commands write what they find to result.txt.
vim_on() {
  local file=$1; shift
  local commands=()
  for command in "$@"; do commands+=(-c "$command"); done
  vim -es -N -u NONE -i NONE --cmd "set rtp^=$tree/contrib/vim" --cmd 'set modeline' --cmd 'filetype on' \
    "$file" "${commands[@]}" -c 'qa!' </dev/null >/dev/null || true
}

failures=0
expect() {
  local what=$1 want=$2 got
  got=$(cat result.txt 2>/dev/null || true)
  if [[ $got != "$want" ]]; then
    printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$what" "$want" "$got"
    failures=1
  fi
  rm -f result.txt
}

# Each valid quickfix entry as "file:line:TYPE NUMBER:text"; the others
# as "-:text". A line break in a text shows as "\n".
report_quickfix='call writefile(map(getqflist(), {_, e -> (e.valid && e.bufnr > 0 ? bufname(e.bufnr) . ":" . e.lnum . ":" . e.type . e.nr : "-") . ":" . substitute(e.text, "\n", "\\\\n", "g")}), "result.txt")'

vim_on MAIN.ASM 'compiler tevron' 'silent make' "$report_quickfix"
expect "error in the main source" "MAIN.ASM:4:e12:Nieznany mnemonik [nieznany mnemonik: MOVE]"
vim_on TOP.ASM 'compiler tevron' 'silent make' "$report_quickfix"
expect "error in the included file" "PART.INC:2:e18:Niezdefiniowana etykieta [nieznana nazwa: MISSING]"
# The source names LIB\PART2.INC; the entry is the file on disk.
vim_on LOWER.ASM 'compiler tevron' 'silent make' "$report_quickfix"
expect "error in an included file named in another letter case" "Lib/Part2.inc:2:e18:Niezdefiniowana etykieta [nieznana nazwa: MISSING]"
(cd Src && cp ../8051.DEF . && vim_on UP.ASM 'compiler tevron' 'silent make' "$report_quickfix" && mv result.txt ..)
expect "error in an included file up a folder" "../Lib/Part2.inc:2:e18:Niezdefiniowana etykieta [nieznana nazwa: MISSING]"
vim_on Proj/Src/FAR.ASM 'compiler tevron' 'silent make' "$report_quickfix"
expect "error in an included file beside a source in another folder" "Proj/Src/inc/Part3.inc:2:e18:Niezdefiniowana etykieta [nieznana nazwa: MISSING]"
vim_on GOOD.ASM 'compiler tevron' 'silent make' "$report_quickfix"
expect "successful run" ""
vim_on NODEF.ASM 'compiler tevron' 'silent make' "$report_quickfix"
# The shipped folder searched last depends on where the program runs from.
sed -i 's/NOSUCH.DEF, .*\/NOSUCH.DEF]$/NOSUCH.DEF, ...]/' result.txt
expect "error at the CPU line" "NODEF.ASM:1:e6:Nie znaleziono pliku definicyjnego CPU ! [plik definicyjny \"NOSUCH.DEF\"; szukano (bez rozrozniania wielkosci liter): NOSUCH.DEF, ...]"
vim_on BADDEF.ASM 'compiler tevron' 'silent make' "$report_quickfix"
expect "error in the definition file" "BAD.DEF:3:e8:Blad w deklaracji EQU w zbiorze definicyjnym ! [wiersz: X EQU; oczekiwano: NAZWA EQU WARTOSC]"
vim_on WARN.ASM 'compiler tevron' 'silent make' "$report_quickfix"
expect "warning" "WARN.ASM:2:w5:Mnemonik lub dyrektywa w kolumnie 1 jest etykieta [NOP w kolumnie 1 definiuje etykiete NOP; rozkaz lub dyrektywe poprzedz spacja albo TAB]"
# Vim's own errorformat, without the plugin, reads the one-line form too.
stock_make() {
  vim_on "$1" 'set makeprg=tevron\ --diagnostics=gnu\ /W\ %' 'silent make' \
    'call writefile(map(filter(getqflist(), "v:val.valid"), {_, e -> bufname(e.bufnr) . ":" . e.lnum}), "result.txt")'
}
stock_make TOP.ASM
expect "Vim's stock errorformat, an error in the included file" "PART.INC:2"
stock_make BADDEF.ASM
expect "Vim's stock errorformat, an error in the definition file" "BAD.DEF:3"
stock_make WARN.ASM
expect "Vim's stock errorformat, a warning" "WARN.ASM:2"
test -f GOOD.HEX && test -f GOOD.LST || { echo "FAIL: :make wrote no HEX file and listing"; failures=1; }

# Filetype by the CPU line, behind comments and blank lines; not for other
# assembly files, whatever their extension.
printf '; blink\r\n\r\n  ; indented comment\r\ncpu at89s52.def ; the chip\r\n    END\r\n' > blink.asm
printf "CPU 'My Chip.def'\r\n    END\r\n" > quoted.a51
printf 'cpu 386\r\nmov ax, 1\r\n' > nasm.asm
printf '    CPU 8051.DEF\r\n' > indented.asm
printf '    NOP\r\n; vim: ft=tevron\r\n' > PART2.INC
for file in blink.asm quoted.a51 nasm.asm indented.asm PART2.INC; do
  vim_on "$file" 'call writefile([&filetype], "result.txt")'
  case $file in nasm.asm|indented.asm) want=asm ;; *) want=tevron ;; esac
  expect "filetype of $file" "$want"
done

# Syntax groups at chosen places of one line each.
cat > SYNTAX.ASM <<'SRC'
CPU 8051.DEF
COUNT EQU 10H
LOOP:   MOV A,#0FFH     ; comment with 'quote'
        DB 'a;b',1010B,$1F,25
        MOV @R0,ACC
SRC
syntax_at='call writefile(map([[2,7],[3,1],[3,9],[3,16],[3,25],[4,12],[4,18],[4,24],[4,28],[5,13],[5,17],[1,1]], {_, p -> synIDattr(synID(p[0], p[1], 1), "name")}), "result.txt")'
vim_on SYNTAX.ASM 'syntax on' 'set filetype=tevron' "$syntax_at"
expect "syntax groups" "$(printf '%s\n' tevronDirective tevronLabel tevronMnemonic tevronNumber tevronComment \
  tevronString tevronNumber tevronNumber tevronNumber tevronRegister tevronSfr tevronDirective)"

# The ~/.vimrc lines the README gives for an install into another prefix,
# with modelines on, in a Vim started the way a user starts it (its own
# initialisation, on a terminal): the filetype and the syntax of a source
# by its CPU line and of an included file by its modeline.
command -v script >/dev/null || { echo "script not found (Debian package bsdutils)"; exit 77; }
vimrc=$(sed -n '/^set runtimepath+=/,/^syntax on$/p' "$tree/README.md")
[[ -n $vimrc ]] || { echo "FAIL: README.md gives no ~/.vimrc lines"; failures=1; }
printf '%s\nset modeline\n' "${vimrc//\/usr\/local\/share\/vim\/vimfiles/$tree/contrib/vim}" > .vimrc
for file in blink.asm PART2.INC; do
  TERM=xterm script -qec "vim -i NONE -c 'call writefile([&filetype . \" \" . get(b:, \"current_syntax\", \"-\")], \"result.txt\")' -c 'qa!' $file" \
    /dev/null </dev/null >/dev/null || true
  expect "filetype and syntax of $file with the README's ~/.vimrc" "tevron tevron"
done

[[ $failures -eq 0 ]] && echo "Vim support works with the program's own output"
exit "$failures"
