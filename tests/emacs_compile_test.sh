#!/usr/bin/env bash
# Checks the one-line messages against Emacs's own compile mode, with no
# set-up of ours: after M-x compile runs the real program with
# --diagnostics=gnu, next-error visits the warning's and then the error's
# file at their lines (an error in an included file, after the "In file
# included from" line that names the INCLUDE line), and an error of the
# definition file lands in that file.
# Usage: emacs_compile_test.sh TEVRON_BUILD_FOLDER SOURCE_TREE
set -euo pipefail
build=$1 tree=$2
command -v emacs >/dev/null || { echo "emacs not found (Debian package emacs-nox)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work"
cp "$tree/examples/8051.DEF" .
printf 'CPU 8051.DEF\r\nNOP\r\nINCLUDE PART.INC\r\n    END\r\n' > TOP.ASM
printf '    NOP\r\n    MOV A,MISSING\r\n' > PART.INC
printf 'CPU BAD.DEF\r\n    END\r\n' > BADDEF.ASM
printf 'A broken chip\r\n*\r\nX EQU\r\n' > BAD.DEF

# Runs the program under M-x compile and prints, for each next-error, the
# file it visits and the line point stands on, until there is none.
visits() {
  emacs -Q --batch --eval "
(progn
  (require 'compile)
  (let ((buffer (compile \"$build/tevron --diagnostics=gnu /W /H $1\")))
    (while (get-buffer-process buffer) (accept-process-output nil 0.05))
    (condition-case nil
        (while t
          (next-error)
          ;; next-error shows the file in the selected window.
          (with-current-buffer (window-buffer (selected-window))
            (princ (format \"%s:%d\n\" (file-name-nondirectory (buffer-file-name)) (line-number-at-pos)))))
      (error nil))))" 2>/dev/null
}

failures=0
expect() {
  if [[ $2 != "$3" ]]; then
    printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$1" "$3" "$2"
    failures=1
  fi
}

expect "a warning, then an error in the included file" "$(visits TOP.ASM)" "$(printf 'TOP.ASM:2\nPART.INC:2')"
expect "an error in the definition file" "$(visits BADDEF.ASM)" "BAD.DEF:3"

if ((failures)); then exit 1; fi
echo "Emacs's compile mode follows the program's one-line messages"
