#!/bin/bash
# Assembles one example program in a scratch folder and checks one of its
# outputs:
#   bin  the binary image equals examples/expected/NAME.BIN
#   hex  srec_cat reads the Intel-HEX file and gives the bytes of the
#        binary image (its gaps filled with FF, as in the binary file)
#   sim  the Intel-HEX file runs in the s51 simulator; afterwards every
#        register or memory cell named in EXPECT holds its value
# Usage: check_example.sh MODE TEVRON EXAMPLES_DIR NAME [EXPECT]
set -u

mode=$1 tevron=$2 examples=$3 name=$4 expect=${5:-}
steps=5000      # instructions simulated: every example reaches its end loop

fail() {
  echo "FAIL ($name, $mode): $*" >&2
  exit 1
}

# Exit code 77 tells CTest the test was skipped.
need() {
  command -v "$1" > /dev/null || { echo "SKIP ($name, $mode): $1 not found (Debian package $2)"; exit 77; }
}

work=$(mktemp -d "${TMPDIR:-/tmp}/tevron-example.XXXXXX") || fail "no scratch folder"
trap 'rm -rf "$work"' EXIT
cp "$examples/$name.asm" "$examples/8051.DEF" "$work/" || fail "cannot copy the example"
cd "$work" || fail "cannot enter $work"

timeout 30 "$tevron" /H /L /B "$name.asm" > assemble.out 2>&1
rc=$?
[ "$rc" -eq 0 ] || { cat assemble.out; fail "assembler exit code $rc"; }
for f in "$name.HEX" "$name.BIN" "$name.LST"; do
  [ -f "$f" ] || fail "no output file $f"
done
expected_bin="$examples/expected/$name.BIN"

case "$mode" in
bin)
  cmp "$name.BIN" "$expected_bin" || fail "$name.BIN differs from $expected_bin"
  ;;

hex)
  need srec_cat srecord
  size=$(stat -c %s "$name.BIN")
  timeout 30 srec_cat "$name.HEX" -Intel -fill 0xFF 0x0000 "$size" \
    -o from-hex.bin -Binary > srec.out 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || { cat srec.out; fail "srec_cat exit code $rc"; }
  cmp from-hex.bin "$name.BIN" || fail "the bytes of $name.HEX differ from $name.BIN"
  ;;

sim)
  need s51 sdcc-ucsim
  [ -f "$expect" ] || fail "no expectation file $expect"
  # s51 reads no record from a line that ends in CR LF, as Intel-HEX
  # lines do here; it is given the same records with LF line ends.
  tr -d '\r' < "$name.HEX" > sim.hex
  names=()
  values=()
  while read -r what value _; do
    case "$what" in ''|'#'*) continue ;; esac
    names+=("$what")
    values+=("$value")
  done < "$expect"
  [ "${#names[@]}" -gt 0 ] || fail "nothing to check in $expect"
  {
    echo 'file "sim.hex"'
    echo "step $steps"
    for what in "${names[@]}"; do echo "expression $what"; done
    echo quit
  } > sim.cmd
  timeout 60 s51 -b -R 1 -C sim.cmd < /dev/null > sim.out 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || { cat sim.out; fail "s51 exit code $rc"; }
  grep -Eq '^[1-9][0-9]* words read from sim.hex' sim.out \
    || { cat sim.out; fail "s51 loaded nothing from the HEX file"; }
  bad=0
  for i in "${!names[@]}"; do
    what=${names[$i]}
    got=$(awk -v cmd="expression $what" '$0 == cmd { getline; print; exit }' sim.out)
    if ! [[ "$got" =~ ^[0-9]+$ ]]; then
      echo "$what: no value from s51 (got \"$got\")" >&2
      bad=1
    elif [ "$got" -ne "$((values[$i]))" ]; then
      printf '%s: expected 0x%02X, got 0x%02X\n' "$what" "$((values[$i]))" "$got" >&2
      bad=1
    fi
  done
  [ "$bad" -eq 0 ] || { cat sim.out; fail "state after the run differs"; }
  ;;

*)
  fail "unknown mode"
  ;;
esac
echo "ok ($name, $mode)"
