#!/usr/bin/env bash
# tevron-mode's faces against the real Vim with the shipped syntax file:
# Vim writes the syntax group of every character of every example and of
# the look-alike tokens of tests/vscode/tokens.asm, and faces-vs-vim.el
# checks that Emacs gives each character the face that stands for it.
# Usage: faces_vs_vim_test.sh SOURCE_TREE
set -euo pipefail
tree=$1
command -v emacs >/dev/null || { echo "emacs not found (Debian package emacs-nox)"; exit 77; }
source "$tree/tests/vim_syntax_groups.sh"
HOME=$groups emacs -Q --batch -L "$tree/contrib/emacs" -l "$tree/tests/emacs/faces-vs-vim.el" "$groups" "${sources[@]}" </dev/null
