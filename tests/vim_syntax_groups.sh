# Sourced by the editor tests that compare their highlighting with Vim's
# (with `tree` set to the source tree): the real Vim, with the shipped
# syntax file, writes the syntax group of every character of every example
# and of the look-alike tokens of tests/vscode/tokens.asm into
# $groups/NAME.json; `sources` names those files. No swap file: two tests
# may open one example at once.
command -v vim >/dev/null || { echo "vim not found (Debian package vim)"; exit 77; }

groups=$(mktemp -d)
trap 'rm -rf "$groups"' EXIT
sources=("$tree"/examples/*.asm "$tree/tests/vscode/tokens.asm")
for file in "${sources[@]}"; do
  vim -es -N -n -u NONE -i NONE --cmd "set rtp^=$tree/contrib/vim" --cmd 'filetype on' --cmd 'syntax on' \
    -c 'set filetype=tevron' -c "let g:out = '$groups/$(basename "$file").json'" \
    -c "source $tree/tests/vscode/syntax_groups.vim" -c 'qa!' "$file" </dev/null >/dev/null
done
