#!/bin/bash
# Assembles one example program in a scratch folder and checks one of its
# outputs:
#   bin  the binary image equals examples/expected/NAME.BIN
#   hex  srec_cat reads the Intel-HEX file and gives the bytes of the
#        binary image (its gaps filled with FF, as in the binary file)
#   sim  the Intel-HEX file runs in the s51 simulator; afterwards every
#        register or memory cell named in EXPECT holds its value
#   sym  every label of the symbol table (/S) has the listing's address
#   s51  with the debug file (/G), s51 reads the image and every label, and
#        for every label the program reaches, break LABEL and run stop with
#        PC at the listing's address
#   sdcdb with the debug file, sdcdb (after set srcmode) puts a breakpoint
#        on every line that makes code at the listing's address
# Usage: check_example.sh MODE TEVRON EXAMPLES_DIR NAME [EXPECT]
set -u
[ -n "${CHECK_DEBUG:-}" ] && set -x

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

timeout 30 "$tevron" /H /L /B /S /G "$name.asm" > assemble.out 2>&1
rc=$?
[ "$rc" -eq 0 ] || { cat assemble.out; fail "assembler exit code $rc"; }
for f in "$name.HEX" "$name.BIN" "$name.LST" "$name.SYM" "$name.ihx" "$name.cdb"; do
  [ -f "$f" ] || fail "no output file $f"
done
expected_bin="$examples/expected/$name.BIN"

# The listing's labels: a name in column 1 of the source text (which starts
# in column 25) on a line that is no comment, EQU, CPU or INCLUDE line,
# with the line's address. A statement of more than four bytes takes more
# lines; its text stands on the last, its address on the first.
labels_of_listing() {
  awk 'substr($0, 1, 5) ~ /^ *[0-9]+$/ { start = substr($0, 8, 4) }
       substr($0, 1, 5) ~ /^ *[0-9]* *$/ && substr($0, 8, 4) ~ /^[0-9A-F][0-9A-F][0-9A-F][0-9A-F]$/ {
         text = substr($0, 25); sub(/\r$/, "", text)
         if (text ~ /^[^ ;]/ && text !~ / EQU / && text !~ /^(CPU|INCLUDE)/) {
           label = text; sub(/[: ].*/, "", label); print label, start
         }
       }' "$name.LST"
}

# The listing's lines that make code: the line number and the address.
code_lines_of_listing() {
  awk 'substr($0, 1, 5) ~ /^ *[0-9]+$/ && substr($0, 8, 4) ~ /^[0-9A-F][0-9A-F][0-9A-F][0-9A-F]$/ && substr($0, 13, 2) ~ /^[0-9A-F][0-9A-F]$/ {
         print substr($0, 1, 5) + 0, substr($0, 8, 4)
       }' "$name.LST"
}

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
  # s51 reads an image only from a name ending in a lower-case ".hex" or
  # ".ihx"; the CR LF line ends are fine.
  cp "$name.HEX" sim.hex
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

sym)
  labels_of_listing > listing.labels
  [ -s listing.labels ] || fail "no label in $name.LST"
  # The symbol table's labels: name, kind "etykieta", value "0123H".
  awk '$2 == "etykieta" && $3 ~ /^[0-9A-F][0-9A-F][0-9A-F][0-9A-F]H$/ && NF >= 4 { print $1, substr($3, 1, 4) }' "$name.SYM" \
    | sort -u > table.labels
  sort -u listing.labels | diff - table.labels || fail "the labels of $name.SYM differ from $name.LST"
  ;;

s51)
  need s51 sdcc-ucsim
  labels_of_listing > listing.labels
  count=$(wc -l < listing.labels)
  functions=$(grep -c '^F:' "$name.cdb")
  while read -r label address; do
    # Stepping shows whether the program reaches the label at all.
    printf 'break %s\nstep %s\nquit\n' "$label" "$steps" > step.cmd
    timeout 60 s51 -t 8051 "$name" < step.cmd > step.out 2>&1 || { cat step.out; fail "s51 failed"; }
    grep -Eq "^[1-9][0-9]* words read from $name.ihx" step.out \
      || { cat step.out; fail "s51 loaded nothing from $name.ihx"; }
    grep -q "^$functions symbols read from $name.cdb" step.out \
      || { cat step.out; fail "s51 did not read the $functions labels of $name.cdb"; }
    at=00$(echo "$address" | tr 'A-F' 'a-f')
    grep -q "^Breakpoint 1 at 0x$at:" step.out || { cat step.out; fail "break $label is not at $address"; }
    grep -q "(104) Breakpoint" step.out || continue
    printf 'break %s\nrun\nquit\n' "$label" > run.cmd
    timeout 60 s51 -t 8051 "$name" < run.cmd > run.out 2>&1 || { cat run.out; fail "s51 failed"; }
    grep -q "^Stop at 0x$at: (104) Breakpoint" run.out \
      || { cat run.out; fail "break $label and run did not stop at $address"; }
    reached=$((${reached:-0} + 1))
  done < listing.labels
  [ "$functions" -ge "$count" ] || fail "$name.cdb holds $functions functions for $count labels"
  [ "${reached:-0}" -gt 0 ] || fail "the program reaches no label"
  ;;

sdcdb)
  need sdcdb sdcc
  need s51 sdcc-ucsim
  code_lines_of_listing > listing.lines
  { echo 'set srcmode'; awk -v f="$name.asm" '{ print "break " f ":" $1 }' listing.lines; echo quit; } > sdcdb.cmd
  timeout 60 sdcdb -cpu 8051 "$name" < sdcdb.cmd > sdcdb.out 2>&1
  sed -n 's/.*Breakpoint [0-9]* at 0x\([0-9a-f]*\): file [^,]*, line \([0-9]*\)\./\2 \1/p' sdcdb.out \
    | while read -r line address; do printf '%s %04X\n' "$line" "$((0x$address))"; done > sdcdb.lines
  diff listing.lines sdcdb.lines || { cat sdcdb.out; fail "sdcdb's breakpoints differ from $name.LST"; }
  ;;

*)
  fail "unknown mode"
  ;;
esac
echo "ok ($name, $mode)"
