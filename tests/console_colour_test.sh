#!/usr/bin/env bash
# Runs the program on a terminal (a pseudo-terminal from script(1)) and
# checks when the banner carries colour escape sequences: only on a
# terminal, never with NO_COLOR set to a non-empty value or TERM=dumb.
# Usage: console_colour_test.sh TEVRON
set -euo pipefail
tevron=$1
command -v script >/dev/null || { echo "script not found (Debian package bsdutils)"; exit 77; }

# Prints "colour" or "plain" for the usage run under the given environment.
console_of() {
  local output
  output=$(env -u NO_COLOR "$@" script -qec "$tevron /?" /dev/null </dev/null)
  if [[ $output == *$'\e['* ]]; then echo colour; else echo plain; fi
}

failures=0
check() {
  local want=$1; shift
  local got
  got=$(console_of "$@")
  if [[ $got != "$want" ]]; then
    echo "FAIL: $* gave $got output, expected $want"
    failures=1
  fi
}

check colour TERM=xterm
check colour TERM=xterm NO_COLOR=
check plain TERM=xterm NO_COLOR=1
check plain TERM=xterm NO_COLOR=false
check plain TERM=dumb
check plain TERM=dumb NO_COLOR=
# Not a terminal at all: a pipe.
if env -u NO_COLOR TERM=xterm "$tevron" /? | grep -q $'\e\['; then
  echo "FAIL: escape sequences written to a pipe"
  failures=1
fi
[[ $failures -eq 0 ]] && echo "colour only on a terminal that wants it"
exit "$failures"
