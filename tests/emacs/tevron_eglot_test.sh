#!/usr/bin/env bash
# Runs tevron-mode's eglot set-up against the real language server in a
# real Emacs (tevron-eglot-test.el). Emacs 28 has no eglot of its own; the
# Debian package elpa-eglot brings it, which Emacs finds when started
# without -Q, as a user starts it.
# Usage: tevron_eglot_test.sh TEVRON_BUILD_FOLDER SOURCE_TREE
set -euo pipefail
build=$1 tree=$2
command -v emacs >/dev/null || { echo "emacs not found (Debian package emacs-nox)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work PATH="$build:$PATH"
emacs --batch --eval '(kill-emacs (if (locate-library "eglot") 0 1))' 2>/dev/null ||
  { echo "eglot not found (Debian package elpa-eglot)"; exit 77; }

cp "$tree/examples/8051.DEF" "$work"
# A misspelt name on line 12: the server's error stands there.
sed 's/^TOGGLE: CPL LED$/TOGGLE: CPL LEDX/' "$tree/examples/blink.asm" >"$work/blink.asm"
grep -q LEDX "$work/blink.asm"
cd "$work"
timeout 60 emacs --batch -L "$tree/contrib/emacs" -l "$tree/tests/emacs/tevron-eglot-test.el" \
  -f ert-run-tests-batch-and-exit </dev/null
