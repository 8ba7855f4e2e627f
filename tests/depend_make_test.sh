#!/usr/bin/env bash
# Checks the dependency file of /M with GNU make: a Makefile that includes it
# rebuilds after a touch of the included file and of the definition file the
# run opened (found with its letter case matched loosely), does nothing when
# nothing changed, and still works once the INCLUDE line and its file are
# gone.
# Usage: depend_make_test.sh TEVRON SOURCE_TREE
set -euo pipefail
tevron=$1 tree=$2
command -v make >/dev/null || { echo "make not found (Debian package make)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$tree/examples/8051.DEF" chip.def
printf 'CPU CHIP.DEF\r\nSTART: MOV A,#1\r\nINCLUDE part.inc\r\n       SJMP START\r\n       END\r\n' > prog.asm
printf '       NOP\r\n' > part.inc
printf 'prog.HEX: prog.asm\n\t"%s" /H /M prog.asm > /dev/null\n\techo built >> builds.log\n-include prog.D\n' \
  "$tevron" > Makefile

fail() {
  echo "FAIL: $*" >&2
  cat prog.D >&2 || true
  exit 1
}

builds() { if [ -f builds.log ]; then wc -l < builds.log; else echo 0; fi; }

# After each make every file is dated well back, so that a file touched
# next is newer than every output, whatever the clock's resolution.
expect_builds() {
  make -s > make.out 2>&1 || { cat make.out >&2; fail "make failed ($2)"; }
  [ "$(builds)" -eq "$1" ] || fail "$(builds) builds after $2, $1 expected"
  touch -d "@$(($(date +%s) - 100))" ./*
}

expect_builds 1 "the first make"
grep -q '^prog.HEX prog.D:' prog.D || fail "the outputs are not the targets"
grep -q '^chip.def:$' prog.D || fail "the definition file opened is not named"
expect_builds 1 "a make with nothing changed"
touch part.inc
expect_builds 2 "a touch of the included file"
expect_builds 2 "a make with nothing changed"
touch chip.def
expect_builds 3 "a touch of the definition file"
printf 'CPU CHIP.DEF\r\nSTART: MOV A,#1\r\n       SJMP START\r\n       END\r\n' > prog.asm
rm part.inc
expect_builds 4 "the included file removed"
! grep -q part.inc prog.D || fail "the removed file is still named"
expect_builds 4 "a make with nothing changed"
echo ok
