#!/usr/bin/env bash
# A build driven by GNU make with the quiet option: "make -s" prints nothing
# when the HEX file is made, a failing source stops make with the message on
# standard error and nothing on standard output, and no output is left.
# Usage: quiet_make_test.sh TEVRON_BINARY SOURCE_TREE
set -euo pipefail
tevron=$1 tree=$2
command -v make >/dev/null || { echo "make not found (Debian package make)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$tree/examples/8051.DEF" .
printf 'CPU 8051.DEF\r\n    MOV A,#1\r\n    END\r\n' > GOOD.ASM
printf 'CPU 8051.DEF\r\n    MOVE A,#1\r\n    END\r\n' > BAD.ASM
printf '%%.HEX: %%.ASM\n\t"%s" -q /H /L $<\n' "$tevron" > Makefile

fail() { echo "FAIL: $*"; exit 1; }

make -s GOOD.HEX > out.txt 2> err.txt || fail "make of GOOD.HEX failed: $(cat err.txt)"
[ ! -s out.txt ] || fail "standard output of a quiet build: $(cat out.txt)"
[ ! -s err.txt ] || fail "standard error of a quiet build: $(cat err.txt)"
grep -qx $':00000001FF\r' GOOD.HEX || fail "GOOD.HEX has no end record"
[ -f GOOD.LST ] || fail "no listing"

if make -s BAD.HEX > out.txt 2> err.txt; then fail "make of BAD.HEX succeeded"; fi
[ ! -s out.txt ] || fail "standard output of a failing quiet build: $(cat out.txt)"
grep -qx 'Blad w 2 linii: Nieznany mnemonik' err.txt || fail "no error message: $(cat err.txt)"
[ ! -e BAD.HEX ] && [ ! -e BAD.LST ] || fail "a failing build left its outputs"
echo "quiet builds under make: ok"
