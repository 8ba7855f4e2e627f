#!/usr/bin/env bash
# The VS Code grammar against the Vim syntax file: the real Vim writes the
# syntax group of every character of every example and of tokens.asm, and
# grammar_test.js runs the grammar under vscode-textmate and compares.
# Usage: grammar_test.sh SOURCE_TREE
set -euo pipefail
tree=$1
extension=$tree/contrib/vscode
source "$tree/tests/vscode/need_node.sh"
source "$tree/tests/vim_syntax_groups.sh"
node "$tree/tests/vscode/grammar_test.js" "$extension" "$groups" "${sources[@]}"
