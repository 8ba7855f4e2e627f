#!/usr/bin/env bash
# Installs the build into a fresh prefix, then assembles, from an unrelated
# directory, a source that names a shipped definition file in lower case.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tevron share/tevron/defs/AT89S52.DEF share/doc/tevron/TEVRON.DOC share/man/man1/tevron.1; do
  test -f "$prefix/$file" || { echo "not installed: $file"; exit 1; }
done

cd "$work"
printf "CPU 'at89s52.def' ; the name as the user wrote it\r\n    SETB P1_0\r\n    MOV T2CON,#0\r\n    END\r\n" > t.asm
"$prefix/bin/tevron" /B t.asm >/dev/null
cmp t.BIN <(printf '\xd2\x90\x75\xc8\x00')
printf "cpu at89s52.def\r\n    CLR TR2\r\n    END\r\n" > u.asm
"$prefix/bin/tevron" /B u.asm >/dev/null
cmp u.BIN <(printf '\xc2\xca')
echo "installed program assembles with the installed definitions"
