#!/usr/bin/env bash
# Runs the real program with the options given (/H /L /B, or /H /B: pass 2
# then works from what pass 1 kept) on a source with an included file, and
# on one whose chip file is found only among the shipped definitions, and
# makes every single open, read, write, close, unlink and lstat call fail in
# turn, with every fault that suits the call. Each run must either end with
# exit 1, the message that names the file struck and no output left, or
# absorb the fault (a retry, a short count) and leave outputs identical to a
# run without faults; an interrupted or short read or write must be absorbed.
# No input and no unrelated file may change.
#   fault_matrix.sh TEVRON FAULT_LIBRARY OPTIONS
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
options=$3

# Three sources: one that assembles, one whose pass 2 fails (a jump to a
# label nowhere defined) and so removes its outputs, and one that assembles
# with a shipped definition file. The listing outgrows the output buffer, so
# that the listing is written more than once.
make_template() {
  local folder=$1 last=$2 chip=${3:-8051.DEF}
  mkdir -p "$folder"
  printf 'Test chip\r\n*\r\nACC EQU 0E0H\r\n' >"$folder/8051.DEF"
  printf '    DB 1,2,3\r\n    MOV A,#5\r\n' >"$folder/PART.INC"
  printf 'unrelated\n' >"$folder/OTHER.TXT"
  {
    printf 'CPU %s\r\nINCLUDE PART.INC\r\n' "$chip"
    for ((line = 0; line < 1500; ++line)); do
      printf 'L%d: MOV R0,#%d ; a comment that makes the listing longer\r\n' "$line" $((line % 256))
    done
    printf '%s\r\n    END\r\n' "$last"
  } >"$folder/F.ASM"
}

inputs=(8051.DEF PART.INC OTHER.TXT F.ASM)

# The message of a run whose call on `path` failed.
message_for() {
  case ${1##*/} in
    F.HEX | F.LST | F.BIN) echo "Blad zapisu zbioru \"${1##*/}\" !" ;;
    F.ASM) echo 'Nie znaleziono zbioru wejsciowego !' ;;
    8051.DEF | AT89S52.DEF) echo 'Nie znaleziono pliku definicyjnego CPU !' ;;
    PART.INC) echo 'Nie znaleziono zbioru w deklaracji "include" !' ;;
    *) echo "no message for $1" ;;
  esac
}

masked() { sed 's/bajt(ow), [0-9.]* sekund/bajt(ow), # sekund/' "$1"; }

# Runs the scenario's source in a fresh copy; sets exit_code and struck.
run_once() {
  local template=$1
  shift
  rm -rf "$work/run" && cp -r "$template" "$work/run"
  # shellcheck disable=SC2086 # the options are words of their own
  (cd "$work/run" && env "$@" TEVRON_FAULT_LOG="$work/log" LD_PRELOAD="$library" \
    "$tevron" $options F.ASM >"$work/out" 2>"$work/err")
  exit_code=$?
  struck=$(sed -n 's/^struck [a-z]* //p' "$work/log")
}

inputs_unchanged() {
  local template=$1 name
  for name in "${inputs[@]}"; do
    cmp -s "$template/$name" "$work/run/$name" || fail "$name changed"
  done
}

# Every file left besides the inputs, sorted.
left_behind() {
  (cd "$work/run" && find . -mindepth 1 -printf '%P\n' | grep -vxF -f <(printf '%s\n' "${inputs[@]}") | sort)
}

check_good_run() {
  local reference=$1 name
  [[ -s $work/err ]] && fail "a message on a good run: $(head -1 "$work/err")"
  [[ $(left_behind | tr '\n' ' ') == "$(ls "$reference" | tr '\n' ' ')" ]] ||
    fail "outputs: $(left_behind | tr '\n' ' ')"
  for name in $(ls "$reference"); do
    cmp -s <(masked "$reference/$name") <(masked "$work/run/$name") || fail "$name differs from the reference"
  done
}

check_failed_run() {
  local own_message=$1 expected
  expected=$(message_for "$struck")
  if [[ $struck == */F.??? || $struck == F.??? ]] && [[ $call == unlink ]]; then
    grep -qxF "Nie mozna usunac zbioru \"${struck##*/}\" !" "$work/err" || fail "the output left is not named"
    [[ $(left_behind) == "${struck##*/}" ]] || fail "left behind: $(left_behind | tr '\n' ' ')"
    return
  fi
  if ! grep -qF "$expected" "$work/err" && ! { [[ -n $own_message ]] && grep -qF "$own_message" "$work/err"; }; then
    fail "message: $(tr '\n' ' ' <"$work/err")"
  fi
  [[ -z $(left_behind) ]] || fail "left behind: $(left_behind | tr '\n' ' ')"
}

kinds_of() {
  case $1 in
    read | write) echo ENOSPC EIO EINTR SHORT ;;
    *) echo ENOSPC EIO EINTR ;;
  esac
}

make_template "$work/good" '    NOP'
make_template "$work/bad" '    SJMP NOWHERE'
make_template "$work/shipped" '    NOP' AT89S52.DEF

runs=0
for scenario in good bad shipped; do
  label="reference of $scenario"
  if [[ $scenario != bad ]]; then
    run_once "$work/$scenario"
    ((exit_code == 0)) || { echo "$label fails: $(cat "$work/err")"; exit 1; }
    rm -rf "$work/reference" && mkdir "$work/reference"
    for name in F.BIN F.HEX F.LST; do [[ -e $work/run/$name ]] && cp "$work/run/$name" "$work/reference/"; done
  fi
  own_message= own_exit=0
  [[ $scenario == bad ]] && own_message='Niezdefiniowana etykieta' own_exit=1
  run_once "$work/$scenario"
  declare -A counts=()
  while read -r name count; do counts[$name]=$count; done <"$work/log"
  for call in open read write close unlink lstat; do
    for kind in $(kinds_of "$call"); do
      for ((at = 1; at <= counts[$call]; ++at)); do
        label="$scenario $call #$at $kind"
        run_once "$work/$scenario" TEVRON_FAULT_CALL="$call" TEVRON_FAULT_AT="$at" TEVRON_FAULT_KIND="$kind"
        runs=$((runs + 1))
        label+=" on ${struck:-nothing}"
        inputs_unchanged "$work/$scenario"
        # An interrupted or short read or write is only retried.
        absorbed=
        [[ $call == read || $call == write ]] && [[ $kind == EINTR || $kind == SHORT ]] && absorbed=yes
        if [[ -n $absorbed && $exit_code != "$own_exit" ]]; then
          fail "not absorbed: exit $exit_code, $(tr '\n' ' ' <"$work/err")"
        elif ((exit_code == 0)) && [[ $scenario != bad ]]; then
          check_good_run "$work/reference"
        elif ((exit_code == 1)); then
          check_failed_run "$own_message"
        else
          fail "exit code $exit_code"
        fi
      done
    done
  done
done

echo "$runs runs, $failures failures"
((runs > 100 && failures == 0))
