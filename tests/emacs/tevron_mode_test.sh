#!/usr/bin/env bash
# Runs tevron-mode's tests (tevron-mode-test.el) in a real Emacs: the faces
# of an example, the detection of a source by its CPU line, M-x compile
# with the program in the build folder and next-error after it, and the
# mode's byte-compilation without warnings.
# Usage: tevron_mode_test.sh TEVRON_BUILD_FOLDER SOURCE_TREE
set -euo pipefail
build=$1 tree=$2
command -v emacs >/dev/null || { echo "emacs not found (Debian package emacs-nox)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$tree"/examples/*.asm "$tree/examples/8051.DEF" "$work"
cd "$work"
HOME=$work PATH="$build:$PATH" emacs -Q --batch -L "$tree/contrib/emacs" -l "$tree/tests/emacs/tevron-mode-test.el" \
  -f ert-run-tests-batch-and-exit </dev/null
