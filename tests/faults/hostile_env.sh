#!/usr/bin/env bash
# The real program where the disk and the console work against it: links at
# the output names, a closed pipe or a full device on standard output, and
# termination signals in the middle of pass 2.
#   hostile_env.sh TEVRON FAULT_LIBRARY
set -uo pipefail
set -m  # background jobs keep SIGINT, as a shell at a terminal starts them
. "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"

# A fresh folder with 8051.DEF, F.ASM (ending with `last`) and KEEP.TXT.
fresh() {
  local last=$1
  rm -rf "$work/run" && mkdir "$work/run" && cd "$work/run" || exit 1
  printf 'Test chip\r\n*\r\nACC EQU 0E0H\r\n' >8051.DEF
  {
    printf 'CPU 8051.DEF\r\n'
    for ((line = 0; line < 1500; ++line)); do printf '    MOV R0,#%d ; filler\r\n' $((line % 256)); done
    printf '%s\r\n    END\r\n' "$last"
  } >F.ASM
  printf 'precious\n' >KEEP.TXT
}

expect_exit() {
  [[ $1 == "$2" ]] || fail "exit $1, expected $2"
}

keep_intact() {
  [[ $(cat KEEP.TXT) == precious ]] || fail "KEEP.TXT changed"
}

# None of the outputs (or those named) exists.
no_outputs() {
  local name names=("$@")
  ((${#names[@]})) || names=(F.HEX F.LST F.BIN)
  for name in "${names[@]}"; do
    [[ -e $name || -L $name ]] && fail "$name left"
  done
}

plain_outputs() {
  local name
  for name in "$@"; do
    [[ -f $name && ! -L $name && $(stat -c %h "$name") == 1 ]] || fail "$name is not a file of its own"
  done
}

# The options of a run with the listing, and of one without (pass 2 then
# works from what pass 1 kept).
option_sets=('/H /L /B' '/H /B')
outputs_of() { if [[ $1 == */L* ]]; then echo F.HEX F.LST F.BIN; else echo F.HEX F.BIN; fi; }

# A link that the run must leave as it was.
link_kept() {
  [[ -L $1 || $1 -ef KEEP.TXT ]] || fail "the link at $1 changed"
}

# Links at the output names: the names are replaced, never what they lead to.
for options in "${option_sets[@]}"; do
  read -ra outputs <<<"$(outputs_of "$options")"
  for last in '    NOP' '    SJMP NOWHERE'; do
    for kind in hard symbolic; do
      label="$kind links, $options, last line '$last'"
      fresh "$last"
      if [[ $kind == hard ]]; then
        ln KEEP.TXT F.LST && ln KEEP.TXT F.HEX && ln KEEP.TXT F.BIN
      else
        ln -s KEEP.TXT F.LST && ln -s /dev/full F.HEX && ln -s nowhere/at/all F.BIN
      fi
      # shellcheck disable=SC2086 # the options are words of their own
      "$tevron" $options F.ASM >/dev/null 2>&1
      status=$?
      keep_intact
      [[ $options == */L* ]] || link_kept F.LST
      if [[ $last == *NOP ]]; then
        expect_exit "$status" 0
        plain_outputs "${outputs[@]}"
      else
        # Pass 2 fails before the binary file: its link is never touched.
        expect_exit "$status" 1
        no_outputs "${outputs[@]:0:${#outputs[@]}-1}"
        link_kept F.BIN
      fi
    done
  done
done

# A name whose status cannot be read (lstat fails, as on a network file
# system) is not taken for a file of its own: the file a hard link there
# shares keeps its contents.
for kind in EIO EINTR; do
  label="lstat failing with $kind on a hard link at an output name"
  fresh '    NOP'
  ln KEEP.TXT F.LST
  TEVRON_FAULT_CALL=lstat TEVRON_FAULT_AT=1 TEVRON_FAULT_KIND=$kind LD_PRELOAD="$library" \
    "$tevron" /H /L /B F.ASM >/dev/null 2>err
  expect_exit $? 1
  grep -qxF 'Blad zapisu zbioru "F.LST" !' err || fail "message: $(cat err)"
  keep_intact
  link_kept F.LST
  no_outputs F.HEX F.BIN
done

# A FIFO (with a reader waiting), a device node, a socket or a folder at an
# output name is neither written into nor removed: the run ends with that
# output's write error and removes only the files it made.
make_fifo() { mkfifo "$1" && exec 3<>"$1"; }
make_device() { mknod "$1" c 1 3 2>/dev/null; }  # the numbers of /dev/null
make_folder() { mkdir "$1"; }
make_socket() { python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1" 2>/dev/null; }
while read -r kind name test; do
  label="a $kind at $name"
  fresh '    NOP'
  if ! "make_$kind" "$name"; then
    echo "note: no $kind can be made here, that case is left out"
    continue
  fi
  "$tevron" /H /L /B F.ASM >/dev/null 2>err
  expect_exit $? 1
  grep -qxF "Blad zapisu zbioru \"$name\" !" err || fail "message: $(cat err)"
  test "$test" "$name" || fail "$name is gone or changed its kind"
  if [[ $kind == fifo ]]; then
    read -r -t 0 -u 3 && fail "something was written into the FIFO"
    exec 3<&-
  fi
  for other in F.HEX F.LST F.BIN; do
    [[ $other == "$name" ]] || no_outputs "$other"
  done
  keep_intact
done <<'SPECIAL'
fifo F.HEX -p
fifo F.BIN -p
device F.BIN -c
device F.LST -c
socket F.HEX -S
folder F.LST -d
SPECIAL

label="a link to the source at an output name"
fresh '    NOP'
ln -s F.ASM F.LST
cp F.ASM source.copy
"$tevron" /L F.ASM >/dev/null 2>err
expect_exit $? 1
grep -qxF 'Blad zapisu zbioru "F.LST" !' err || fail "message: $(cat err)"
cmp -s F.ASM source.copy || fail "the source changed"
[[ -L F.LST ]] || fail "the link is gone"

# A closed pipe on standard output: the reader has gone before the program
# writes its banner.
for last in '    NOP' '    SJMP NOWHERE'; do
  label="closed pipe, last line '$last'"
  fresh "$last"
  { sleep 0.2; "$tevron" /H F.ASM 2>err; echo $? >status; } | true
  if [[ $last == *NOP ]]; then
    expect_exit "$(cat status)" 0
    [[ -s err ]] && fail "message: $(cat err)"
    [[ -f F.HEX ]] || fail "no HEX file"
  else
    expect_exit "$(cat status)" 1
    grep -qF 'Niezdefiniowana etykieta' err || fail "message: $(cat err)"
    no_outputs
  fi
done

# A full standard output.
for last in '    NOP' '    SJMP NOWHERE'; do
  label="full standard output, last line '$last'"
  fresh "$last"
  "$tevron" /H F.ASM >/dev/full 2>err
  status=$?
  if [[ $last == *NOP ]]; then
    expect_exit "$status" 0
    [[ -s err ]] && fail "message: $(cat err)"
  else
    expect_exit "$status" 1
    grep -qF 'Niezdefiniowana etykieta' err || fail "message: $(cat err)"
  fi
done

# A file-size limit (ulimit -f, in blocks of 1024 bytes) below what an output
# needs: the write fails with its message, the program is not killed, and no
# output is left.
while read -r limit name options; do
  label="a file-size limit of $limit KiB with $options"
  fresh '    NOP'
  # shellcheck disable=SC2086 # the options are words of their own
  (ulimit -f "$limit" && exec "$tevron" $options F.ASM >/dev/null 2>err)
  expect_exit $? 1
  grep -qxF "Blad zapisu zbioru \"$name\" !" err || fail "message: $(cat err)"
  no_outputs
  keep_intact
done <<'LIMITS'
8 F.LST /H /L /B
4 F.HEX /H /B
1 F.BIN /B
LIMITS

# A signal while pass 2 writes the listing (its first write, with the HEX
# file open too), and while the binary file is closed (every output exists):
# the outputs go, then the program ends by the signal: every signal that
# ends a program by default and that another program may send.
ulimit -c 0  # no core file from SIGQUIT or SIGXCPU
for options in "${option_sets[@]}"; do
  read -ra outputs <<<"$(outputs_of "$options")"
  for point in write:1 close:last; do
    for signal in TERM INT HUP QUIT ALRM USR1 USR2 VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMAX; do
      label="SIG$signal at $point, $options"
      fresh '    NOP'
      call=${point%:*} at=${point#*:}
      if [[ $at == last ]]; then
        # shellcheck disable=SC2086 # the options are words of their own
        TEVRON_FAULT_LOG="$work/log" LD_PRELOAD="$library" "$tevron" $options F.ASM >/dev/null 2>&1
        at=$(sed -n "s/^$call //p" "$work/log")
        rm -f F.HEX F.LST F.BIN
      fi
      rm -f "$work/paused"
      # shellcheck disable=SC2086
      TEVRON_FAULT_CALL=$call TEVRON_FAULT_AT=$at TEVRON_FAULT_KIND=PAUSE TEVRON_FAULT_PAUSED="$work/paused" \
        LD_PRELOAD="$library" "$tevron" $options F.ASM >/dev/null 2>&1 &
      pid=$!
      for ((wait = 0; wait < 500; ++wait)); do
        [[ -e $work/paused ]] && break
        sleep 0.01
      done
      [[ -e $work/paused ]] || fail "never reached the pause"
      if [[ $at == last ]]; then
        for name in "${outputs[@]}"; do [[ -f $name ]] || fail "$name does not exist at the pause"; done
      fi
      kill -s "$signal" "$pid"
      wait "$pid" 2>/dev/null
      expect_exit $? $((128 + $(kill -l "$signal")))
      no_outputs
      keep_intact
    done
  done
done

echo "$failures failures"
((failures == 0))
