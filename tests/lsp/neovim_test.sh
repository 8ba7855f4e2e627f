#!/usr/bin/env bash
# Runs Neovim headless with its built-in LSP client against tevron-lsp
# (neovim_client.lua): a diagnostic on open and its clearing, hover, go to
# definition and completion, as a user of Neovim sees them.
#   neovim_test.sh TEVRON_LSP
set -euo pipefail
server=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v nvim >/dev/null; then
  echo "Neovim is missing (Debian package neovim)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' 'CPU AT89S52.DEF' \
  'LOOP:   CPL     P1_0' \
  '        MOV     P1,#0FFH' \
  '        SJMP    LOOPX' \
  '        END' >"$work/blink.asm"
HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work TEVRON_LSP=$server TEVRON_WORK=$work \
  timeout 60 nvim --headless -u NONE -i NONE -n -c "luafile $here/neovim_client.lua" </dev/null
