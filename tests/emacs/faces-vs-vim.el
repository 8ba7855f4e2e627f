;;; faces-vs-vim.el --- tevron-mode's faces against the real Vim's syntax groups -*- lexical-binding: t -*-

;; Usage: emacs --batch -L contrib/emacs -l faces-vs-vim.el GROUPS-FOLDER SOURCE...
;; GROUPS-FOLDER holds, for each SOURCE, NAME.json: the Vim syntax group of
;; every character of every line (tests/vscode/syntax_groups.vim). Each
;; character's face must be the one that stands for its group; the names of
;; the definition file, which Vim does not know, are left out here.

;;; Code:

(require 'json)
(require 'tevron-mode)

(defconst faces-vs-vim-table
  '(("" nil)
    ("tevronMnemonic" tevron-mnemonic-face)
    ("tevronDirective" tevron-directive-face)
    ("tevronRegister" tevron-register-face)
    ("tevronSfr" tevron-sfr-face)
    ("tevronImmediate" tevron-immediate-face)
    ("tevronNumber" tevron-number-face)
    ("tevronString" font-lock-string-face)
    ("tevronLabel" tevron-label-face)
    ("tevronComment" font-lock-comment-face font-lock-comment-delimiter-face)
    ("tevronTodo" (tevron-todo-face font-lock-comment-face)))
  "Each Vim group and the faces that stand for it.")

(defun faces-vs-vim-mismatches (source groups)
  "The characters of SOURCE whose face is not the one of their GROUPS entry."
  (let ((tevron-highlight-definition-names nil)
        (mismatches nil))
    (with-current-buffer (find-file-noselect source)
      (unless (eq major-mode 'tevron-mode) (tevron-mode))
      (font-lock-ensure)
      (goto-char (point-min))
      (seq-do-indexed
       (lambda (line-groups line)
         (seq-do-indexed
          (lambda (group column)
            (let ((face (get-text-property (+ (line-beginning-position) column) 'face)))
              (unless (member face (cdr (assoc group faces-vs-vim-table)))
                (push (format "%s:%d:%d %S: Vim %S, Emacs %S" (file-name-nondirectory source) (1+ line) (1+ column)
                              (string (char-after (+ (line-beginning-position) column))) group face)
                      mismatches))))
          line-groups)
         (forward-line 1))
       groups)
      (kill-buffer))
    (nreverse mismatches)))

(let* ((folder (pop command-line-args-left))
       (mismatches nil)
       (characters 0))
  (while command-line-args-left
    (let* ((source (pop command-line-args-left))
           (groups (json-read-file (expand-file-name (concat (file-name-nondirectory source) ".json") folder))))
      (setq characters (+ characters (seq-reduce (lambda (sum line) (+ sum (length line))) groups 0)))
      (setq mismatches (append mismatches (faces-vs-vim-mismatches source groups)))))
  (when (zerop characters) (error "No characters compared"))
  (dolist (mismatch (seq-take mismatches 40)) (message "%s" mismatch))
  (message "%d characters compared, %d differ" characters (length mismatches))
  (kill-emacs (if mismatches 1 0)))

;;; faces-vs-vim.el ends here
