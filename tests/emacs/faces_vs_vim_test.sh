#!/usr/bin/env bash
# tevron-mode's faces against the real Vim with the shipped syntax file:
# Vim writes the syntax group of every character of every example and of
# the look-alike tokens of tests/vscode/tokens.asm, and faces-vs-vim.el
# checks that Emacs gives each character the face that stands for it.
# Usage: faces_vs_vim_test.sh SOURCE_TREE
set -euo pipefail
tree=$1
command -v emacs >/dev/null || { echo "emacs not found (Debian package emacs-nox)"; exit 77; }
command -v vim >/dev/null || { echo "vim not found (Debian package vim)"; exit 77; }

groups=$(mktemp -d)
trap 'rm -rf "$groups"' EXIT
sources=("$tree"/examples/*.asm "$tree/tests/vscode/tokens.asm")
for file in "${sources[@]}"; do
  vim -es -N -n -u NONE -i NONE --cmd "set rtp^=$tree/contrib/vim" --cmd 'filetype on' --cmd 'syntax on' \
    -c 'set filetype=tevron' -c "let g:out = '$groups/$(basename "$file").json'" \
    -c "source $tree/tests/vscode/syntax_groups.vim" -c 'qa!' "$file" </dev/null >/dev/null
done
HOME=$groups emacs -Q --batch -L "$tree/contrib/emacs" -l "$tree/tests/emacs/faces-vs-vim.el" "$groups" "${sources[@]}" </dev/null
