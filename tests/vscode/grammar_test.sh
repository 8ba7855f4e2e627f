#!/usr/bin/env bash
# The VS Code grammar against the Vim syntax file: the real Vim writes the
# syntax group of every character of every example and of tokens.asm, and
# grammar_test.js runs the grammar under vscode-textmate and compares.
# Usage: grammar_test.sh SOURCE_TREE
set -euo pipefail
tree=$1
extension=$tree/contrib/vscode
source "$tree/tests/vscode/need_node.sh"
command -v vim >/dev/null || { echo "vim not found (Debian package vim)"; exit 77; }

groups=$(mktemp -d)
trap 'rm -rf "$groups"' EXIT
sources=("$tree"/examples/*.asm "$tree/tests/vscode/tokens.asm")
for file in "${sources[@]}"; do
  vim -es -N -n -u NONE -i NONE --cmd "set rtp^=$tree/contrib/vim" --cmd 'filetype on' --cmd 'syntax on' \
    -c 'set filetype=tevron' -c "let g:out = '$groups/$(basename "$file").json'" \
    -c "source $tree/tests/vscode/syntax_groups.vim" -c 'qa!' "$file" </dev/null >/dev/null
done
node "$tree/tests/vscode/grammar_test.js" "$extension" "$groups" "${sources[@]}"
