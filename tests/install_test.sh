#!/usr/bin/env bash
# Installs the build into a fresh prefix: a stripped program and no
# lintian override (that belongs to the Debian package). Then assembles,
# from an unrelated directory, a source that names a shipped definition
# file in lower case. The installed copy must use only its own definitions
# folder: once that is gone it finds no chip file, although the source
# tree's defs/ still exists (which the program in the build folder goes on
# using). Last, the README's uninstall line leaves no installed file.
set -euo pipefail
build=$1
tree=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tevron bin/tevron-lsp share/tevron/defs/AT89S52.DEF share/doc/tevron/TEVRON.DOC share/doc/tevron/copyright \
            share/doc/tevron/changelog.gz share/man/man1/tevron.1.gz share/man/man1/tevron-lsp.1.gz share/vim/vimfiles/compiler/tevron.vim \
            share/vim/vimfiles/syntax/tevron.vim share/vim/vimfiles/ftdetect/tevron.vim share/emacs/site-lisp/tevron-mode.el; do
  test -f "$prefix/$file" || { echo "not installed: $file"; exit 1; }
done
gzip -t "$prefix/share/man/man1/tevron.1.gz" "$prefix/share/doc/tevron/changelog.gz"
if readelf -S "$prefix/bin/tevron" | grep -qE '\.(symtab|debug_info)'; then echo "installed program not stripped"; exit 1; fi
if [ -e "$prefix/share/lintian" ]; then echo "the package's lintian override installed into the prefix"; exit 1; fi

cd "$work"
printf "CPU 'at89s52.def' ; the name as the user wrote it\r\n    SETB P1_0\r\n    MOV T2CON,#0\r\n    END\r\n" > t.asm
"$prefix/bin/tevron" /B t.asm >/dev/null
cmp t.BIN <(printf '\xd2\x90\x75\xc8\x00')
printf "cpu at89s52.def\r\n    CLR TR2\r\n    END\r\n" > u.asm
"$prefix/bin/tevron" /B u.asm >/dev/null
cmp u.BIN <(printf '\xc2\xca')
echo "installed program assembles with the installed definitions"

rm -rf "$prefix/share/tevron/defs"
status=0
"$prefix/bin/tevron" /B u.asm >out.txt 2>err.txt || status=$?
if [ "$status" -ne 1 ] || ! grep -qx 'Nie znaleziono pliku definicyjnego CPU !' err.txt; then
  echo "installed program without its definitions folder: exit $status"
  cat out.txt err.txt
  exit 1
fi
echo "installed program ignores the source tree's definitions"

rm -f u.BIN
"$build/tevron" /B u.asm >/dev/null
cmp u.BIN <(printf '\xc2\xca')
echo "program in the build folder uses the source tree's definitions"

uninstall=$(grep -m1 '^cd /usr/local && rm ' "$tree/README.md") || { echo "README.md has no uninstall line"; exit 1; }
(eval "${uninstall//\/usr\/local/$prefix}")
left=$(find "$prefix" -type f)
if [ -n "$left" ]; then printf 'the README uninstall line leaves:\n%s\n' "$left"; exit 1; fi
echo "the README's uninstall line removes every installed file"
