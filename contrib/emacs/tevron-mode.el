;;; tevron-mode.el --- Major mode for tevron 8051 assembly sources -*- lexical-binding: t -*-

;; Keywords: languages, assembler, 8051
;; Package-Requires: ((emacs "27.1"))

;;; Commentary:

;; Highlighting, comments, `compile' and the language server for sources
;; of tevron, the two-pass cross-assembler for the 8051 family.
;;
;; Many assemblers use the .asm extension, so a buffer is taken for a
;; tevron source by its content: its first line that is neither blank nor a
;; comment is a CPU line naming the chip's definition file, as in
;; "CPU AT89S52.DEF" (see `tevron-source-p', which `magic-mode-alist'
;; calls).  An included file has no CPU line; give it the file-local line
;; "; -*- mode: tevron -*-" or an entry in `auto-mode-alist'.
;;
;; `tevron-compile' (C-c C-c) assembles the file with warnings on, in the
;; program's one-line form of its messages; `next-error' then visits each
;; warning and the error.  Compile mode also reads the program's default
;; console report ("Zbior: ..." then "Blad w N linii: ..."), so a plain
;; "tevron /H prog.asm" under M-x compile is followed as well.
;;
;; With eglot, M-x eglot (or `eglot-ensure' in `tevron-mode-hook') starts
;; `tevron-lsp-program' for the buffer.

;;; Code:

(require 'compile)
(require 'seq)

(defgroup tevron nil
  "Sources of the tevron 8051 cross-assembler."
  :group 'languages
  :prefix "tevron-")

(defcustom tevron-program "tevron"
  "The assembler: a name to look up on `exec-path', or a file name."
  :type 'string)

(defcustom tevron-compile-options "--diagnostics=gnu /W /H /L"
  "Options of the command `tevron-compile' puts in front of the file name.
The one-line messages of --diagnostics=gnu and the warnings of /W are
what `next-error' follows best: each names its file and line."
  :type 'string)

(defcustom tevron-definitions-directory nil
  "The folder of the shipped chip definition files.
nil means the one the program uses: share/tevron/defs beside the folder
that holds `tevron-program'."
  :type '(choice (const :tag "Beside the program" nil) directory))

(defcustom tevron-highlight-definition-names t
  "Non-nil means the names of the source's definition file are highlighted.
With nil only the 8051 core's registers are, as in the Vim syntax file."
  :type 'boolean)

(defcustom tevron-lsp-program "tevron-lsp"
  "The language server that eglot starts for a tevron buffer."
  :type 'string)

(defface tevron-mnemonic-face '((t :inherit font-lock-keyword-face))
  "Face for the 8051's instruction mnemonics.")

(defface tevron-directive-face '((t :inherit font-lock-preprocessor-face))
  "Face for the assembler's directives: CPU, EQU, ORG, END, INCLUDE, DB, DW, DD.")

(defface tevron-register-face '((t :inherit font-lock-type-face))
  "Face for register operands: A, C, AB, DPTR, PC, R0 to R7 and the indirect forms.")

(defface tevron-sfr-face '((t :inherit font-lock-variable-name-face))
  "Face for the names the source's definition file declares.
The 8051 core's registers have it always; the rest once the definition
file that the CPU line names is found.")

(defface tevron-immediate-face '((t :inherit font-lock-builtin-face))
  "Face for the # of an immediate operand.")

(defface tevron-number-face '((t :inherit font-lock-constant-face))
  "Face for numbers in every radix.")

(defface tevron-label-face '((t :inherit font-lock-function-name-face))
  "Face for a label, or the name an EQU line declares, in column 1.")

(defface tevron-todo-face '((t :inherit font-lock-warning-face))
  "Face for TODO, FIXME and XXX in a comment.")

(defconst tevron-mnemonics
  '("ACALL" "ADD" "ADDC" "AJMP" "ANL" "CJNE" "CLR" "CPL" "DA" "DEC" "DIV" "DJNZ" "INC"
    "JB" "JBC" "JC" "JMP" "JNB" "JNC" "JNZ" "JZ" "LCALL" "LJMP" "MOV" "MOVC" "MOVX" "MUL"
    "NOP" "ORL" "POP" "PUSH" "RET" "RETI" "RL" "RLC" "RR" "RRC" "SETB" "SJMP" "SUBB"
    "SWAP" "XCH" "XCHD" "XRL")
  "The 8051's instruction mnemonics.")

(defconst tevron-directives '("CPU" "EQU" "ORG" "END" "INCLUDE" "DB" "DW" "DD")
  "The assembler's directives.")

(defconst tevron-registers
  '("A" "C" "AB" "DPTR" "PC" "R0" "R1" "R2" "R3" "R4" "R5" "R6" "R7")
  "Register operands written without @.")

(defconst tevron-core-sfrs
  '("ACC" "B" "PSW" "SP" "DPL" "DPH" "P0" "P1" "P2" "P3" "IE" "IP" "TCON" "TMOD"
    "TL0" "TL1" "TH0" "TH1" "SCON" "SBUF" "PCON")
  "The 8051 core's registers, which every definition file declares.")

(defun tevron--words (words)
  "A regexp that matches any of WORDS as a whole symbol."
  (concat "\\_<" (regexp-opt words t) "\\_>"))

(defvar-local tevron--definition-names-regexp nil
  "A regexp that matches the names of the source's definition file, or nil.")

(defun tevron--cpu-file-name ()
  "The file name on the buffer's CPU line, or nil."
  (save-excursion
    (goto-char (point-min))
    (let ((case-fold-search t))
      (when (re-search-forward "^cpu[ \t]*'?\\([^;'\n]*?\\.def\\)'?[ \t]*\\(?:;.*\\)?\r?$" nil t)
        (match-string-no-properties 1)))))

(defun tevron--shipped-definitions-directory ()
  "The folder of the shipped definition files, or nil if there is none."
  (or tevron-definitions-directory
      (let ((program (executable-find tevron-program)))
        (and program
             (expand-file-name "../share/tevron/defs/"
                               (file-name-directory (file-truename program)))))))

(defun tevron--find-definition-file (name)
  "The definition file NAME as the program finds it, or nil.
It is looked for beside the source, then among the shipped ones; the
shipped files' names are matched in either case."
  (let ((here (and buffer-file-name (file-name-directory buffer-file-name)))
        (shipped (tevron--shipped-definitions-directory)))
    (or (and here (let ((file (expand-file-name name here)))
                    (and (file-readable-p file) file)))
        (and shipped (file-directory-p shipped)
             (seq-find (lambda (file) (tevron--same-name-p (file-name-nondirectory file)
                                                            (file-name-nondirectory name)))
                       (directory-files shipped t "\\.[dD][eE][fF]\\'" t))))))

(defun tevron--same-name-p (a b)
  "Non-nil when the file names A and B are the same in either case."
  (eq t (compare-strings a nil nil b nil nil t)))

(defun tevron--definition-names (file)
  "The names that the definition FILE declares with EQU."
  (with-temp-buffer
    (insert-file-contents file)
    (let ((case-fold-search t)
          (names nil))
      (while (re-search-forward "^\\([^ \t\n;*']+\\)[ \t]+EQU\\_>" nil t)
        (push (match-string-no-properties 1) names))
      names)))

(defun tevron-read-definition-names ()
  "Highlight the names of the definition file that the CPU line names.
The mode does this when it starts; call it again after a change of the
CPU line or of the definition file."
  (interactive)
  (let* ((name (and tevron-highlight-definition-names (tevron--cpu-file-name)))
         (file (and name (tevron--find-definition-file name)))
         (names (and file (tevron--definition-names file))))
    (setq tevron--definition-names-regexp (and names (tevron--words names)))
    (font-lock-flush)))

(defun tevron--match-definition-name (limit)
  "Find the next name of the source's definition file before LIMIT."
  (and tevron--definition-names-regexp
       (re-search-forward tevron--definition-names-regexp limit t)))

(defun tevron--match-todo (limit)
  "Find the next TODO, FIXME or XXX before LIMIT that stands in a comment."
  (let (found)
    (while (and (not found)
                (re-search-forward "\\_<\\(?:TODO\\|FIXME\\|XXX\\)\\_>" limit t))
      (setq found (save-excursion (save-match-data (nth 4 (syntax-ppss (match-beginning 0)))))))
    found))

(defconst tevron--keywords-regexp
  (tevron--words (append tevron-mnemonics tevron-directives tevron-registers tevron-core-sfrs))
  "Any of the words that are keywords wherever they stand.")

(defun tevron--match-label (limit)
  "Find the next label in column 1 before LIMIT.
A line that begins with a keyword (CPU, or NOP, which the program takes
for a label and warns of) has the keyword there, as in the Vim syntax file."
  (let (found)
    (while (and (not found) (re-search-forward "^[^ \t\n;':]+:?" limit t))
      (setq found (save-excursion (save-match-data (goto-char (match-beginning 0))
                                                   (not (looking-at tevron--keywords-regexp))))))
    found))

;; An earlier entry wins where two match the same text, as in the Vim
;; syntax file: the keywords of column 1, then a label (so that ADDH, @R0
;; or #1 there are labels), then @A+DPTR and the like as one token, then
;; the rest.
(defconst tevron-font-lock-keywords
  `((tevron--match-todo 0 'tevron-todo-face prepend)
    (tevron--match-label 0 'tevron-label-face)
    ("@\\(?:R[01]\\|DPTR\\|A\\+DPTR\\|A\\+PC\\)\\_>" 0 'tevron-register-face)
    (,(tevron--words tevron-mnemonics) 1 'tevron-mnemonic-face)
    (,(tevron--words tevron-directives) 1 'tevron-directive-face)
    (,(tevron--words tevron-registers) 1 'tevron-register-face)
    (,(tevron--words tevron-core-sfrs) 1 'tevron-sfr-face)
    (tevron--match-definition-name 1 'tevron-sfr-face)
    ("#" 0 'tevron-immediate-face)
    ("\\_<\\(?:[0-9]+B?\\|[0-9A-F]+H\\)\\_>" 0 'tevron-number-face)
    ("\\$[0-9A-F]+\\_>" 0 'tevron-number-face))
  "Highlighting of tevron sources; case does not matter.")

(defvar tevron-mode-syntax-table
  (let ((table (make-syntax-table)))
    (modify-syntax-entry ?\; "<" table)
    (modify-syntax-entry ?\n ">" table)
    ;; A quote pairs with the next one on its line (see
    ;; `tevron-syntax-propertize'); one left open quotes nothing.
    (modify-syntax-entry ?' "." table)
    (modify-syntax-entry ?\" "." table)
    (modify-syntax-entry ?_ "_" table)
    (dolist (char '(?@ ?# ?$ ?+ ?- ?* ?/ ?, ?: ?. ?< ?> ?= ?& ?| ?! ?~ ?% ?^))
      (modify-syntax-entry char "." table))
    table)
  "Syntax table of `tevron-mode'.")

(defconst tevron-syntax-propertize
  (syntax-propertize-rules ("\\('\\)[^'\n]*\\('\\)" (1 "\"") (2 "\"")))
  "Makes each pair of quotes on a line a string, so that a ; in it is text.")

;;;###autoload
(defun tevron-source-p ()
  "Non-nil when the buffer is a tevron main source.
That is, its first line that is neither blank nor a comment, among the
first 50, is a CPU line naming a .DEF file."
  (save-excursion
    (goto-char (point-min))
    (let ((case-fold-search t)
          (lines 0))
      (while (and (< lines 50) (not (eobp))
                  (looking-at-p "[ \t]*\\(?:;.*\\)?\r?$"))
        (forward-line 1)
        (setq lines (1+ lines)))
      (and (< lines 50)
           (looking-at-p "cpu[ \t]*'?[^;'\n]*\\.def'?[ \t]*\\(?:;.*\\)?\r?$")))))

;;;###autoload
(add-to-list 'magic-mode-alist '(tevron-source-p . tevron-mode))

(defun tevron-compile-command ()
  "The command line that assembles the current file."
  (concat tevron-program " " tevron-compile-options " "
          (shell-quote-argument (file-name-nondirectory (or buffer-file-name (buffer-name))))))

(defun tevron-compile ()
  "Assemble the current file with `compile', from the file's folder."
  (interactive)
  (compile (tevron-compile-command)))

;; The one-line form: "FILE:LINE: error N: text", "FILE:LINE: warning N:
;; text", and "In file included from FILE:LINE:" in front of a message of
;; an included file (information only: the message after it is the entry).
;; The default report: "Zbior: "FILE"", then "Blad w LINE linii: text" or,
;; with /W, "Ostrzezenie N w LINE linii: text". Errors 8 and 9 of the
;; default report name only the definition file's line, not the file, and
;; the errors without a place name no file at all: those are text only.
(defconst tevron-compilation-error-regexps
  '((tevron-included "^In file included from \\([^\n]+\\):\\([0-9]+\\):\r?$" 1 2 nil 0)
    (tevron "^\\([^\n:]+\\):\\([0-9]+\\): \\(?:error\\|\\(warning\\)\\) [0-9]+: " 1 2 nil (3 . nil))
    (tevron-console
     "^Zbior: \"\\([^\"\n]+\\)\"\r?\n\\(?:Blad\\|\\(Ostrzezenie\\) [0-9]+\\) w \\([0-9]+\\) linii: "
     1 3 nil (2 . nil)))
  "Entries of `compilation-error-regexp-alist-alist' for the assembler's messages.")

(dolist (entry tevron-compilation-error-regexps)
  (setf (alist-get (car entry) compilation-error-regexp-alist-alist) (cdr entry))
  (add-to-list 'compilation-error-regexp-alist (car entry)))

(defun tevron--lsp-contact (&optional _interactive)
  "The language server's command line, for eglot."
  (list tevron-lsp-program))

(defvar eglot-server-programs)
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '(tevron-mode . tevron--lsp-contact)))

(defvar tevron-mode-map
  (let ((map (make-sparse-keymap)))
    (define-key map (kbd "C-c C-c") #'tevron-compile)
    map)
  "Keymap of `tevron-mode'.")

;;;###autoload
(define-derived-mode tevron-mode prog-mode "tevron"
  "Major mode for sources of the tevron 8051 cross-assembler.

\\{tevron-mode-map}"
  (setq-local comment-start "; ")
  (setq-local comment-start-skip ";+[ \t]*")
  (setq-local comment-end "")
  (setq-local syntax-propertize-function tevron-syntax-propertize)
  (setq-local font-lock-defaults '(tevron-font-lock-keywords nil t))
  (setq-local compile-command (tevron-compile-command))
  (tevron-read-definition-names))

(provide 'tevron-mode)

;;; tevron-mode.el ends here
