;;; tevron-mode-test.el --- tevron-mode in a real Emacs -*- lexical-binding: t -*-

;; Run by tevron_mode_test.sh, with tevron-mode.el and the program under
;; test on the load path and PATH, in a scratch folder that holds a copy of
;; the examples.

;;; Code:

(require 'ert)
(require 'cl-lib)
(require 'tevron-mode)

(defun tevron-test--face-at (text nth)
  "The face at the NTH (from 1) occurrence of TEXT, matched in any case."
  (save-excursion
    (goto-char (point-min))
    (let ((case-fold-search nil))
      (search-forward text nil nil nth))
    (get-text-property (match-beginning 0) 'face)))

(defun tevron-test--check-faces (cases)
  "Each of CASES is (TEXT NTH FACE): FACE stands at the NTH TEXT."
  (font-lock-ensure)
  (dolist (case cases)
    (pcase-let ((`(,text ,nth ,face) case))
      (should (equal (list text nth (tevron-test--face-at text nth))
                     (list text nth face))))))

(ert-deftest tevron-faces-of-an-example ()
  (with-current-buffer (find-file-noselect "blink.asm")
    (should (eq major-mode 'tevron-mode))
    (tevron-test--check-faces
     '(("CPU" 1 tevron-directive-face)
       ("; blink.asm" 1 font-lock-comment-delimiter-face)
       ("LED     EQU" 1 tevron-label-face)
       ("EQU P1_0" 1 tevron-directive-face)
       ("START:" 1 tevron-label-face)
       ("MOV P1" 1 tevron-mnemonic-face)
       ("P1,#" 1 tevron-sfr-face)
       ("#0FFH" 1 tevron-immediate-face)
       ("0FFH" 1 tevron-number-face)
       ("P1_0" 1 tevron-sfr-face)
       ("R5,#EDGES" 1 tevron-register-face)
       ("EDGES" 3 nil)
       ("30H,#0" 1 tevron-number-face)
       ("LCALL" 1 tevron-mnemonic-face)
       ("long call" 1 font-lock-comment-face)
       ("END" 1 tevron-directive-face)))))

;; What the example does not show: the token kinds that look alike.
(ert-deftest tevron-faces-of-the-look-alikes ()
  (with-temp-buffer
    (insert "CPU 8051.DEF\n"
            "ADDH:   MOVC A,@A+DPTR   ; TODO a note\n"
            "        DB 'a;b',0101B,$1F,12 ; it's 'quoted'\n"
            "        mov r0,#'x'\n"
            "TODO    EQU 1\n"
            "        MOV A,@R1\n")
    (tevron-mode)
    (tevron-test--check-faces
     '(("ADDH:" 1 tevron-label-face)
       ("MOVC" 1 tevron-mnemonic-face)
       ("A,@" 1 tevron-register-face)
       ("@A+DPTR" 1 tevron-register-face)
       ("+DPTR" 1 tevron-register-face)
       ("TODO" 1 (tevron-todo-face font-lock-comment-face))
       ("'a;b'" 1 font-lock-string-face)
       (";b'" 1 font-lock-string-face)
       ("0101B" 1 tevron-number-face)
       ("$1F" 1 tevron-number-face)
       ("12 " 1 tevron-number-face)
       ("it's" 1 font-lock-comment-face)
       ("mov" 1 tevron-mnemonic-face)
       ("r0" 1 tevron-register-face)
       ("'x'" 1 font-lock-string-face)
       ("TODO" 2 tevron-label-face)
       ("@R1" 1 tevron-register-face)))))

;; The names of the definition file that the CPU line names: one beside
;; the source, or a shipped one (named in another case), which the mode
;; finds where the program does, beside the program on PATH.
(ert-deftest tevron-faces-of-the-definition-files-names ()
  (dolist (case '(("beside.asm" "CPU 8051.DEF\n    SETB P1_0\n    CLR T2CON\n"
                   (("P1_0" 1 tevron-sfr-face) ("T2CON" 1 nil)))
                  ("shipped.asm" "cpu 'at89s52.def' ; chip\n    MOV T2CON,#0\n    CLR TR2\n    MOV T2CONX,#0\n"
                   (("T2CON" 1 tevron-sfr-face) ("TR2" 1 tevron-sfr-face) ("T2CONX" 1 nil)))
                  ("none.asm" "CPU NOSUCH.DEF\n    MOV T2CON,#0\n    MOV P1,#0\n"
                   (("T2CON" 1 nil) ("P1" 1 tevron-sfr-face)))))
    (pcase-let ((`(,name ,text ,faces) case))
      (with-temp-file name (insert text))
      (with-current-buffer (find-file-noselect name)
        (should (eq major-mode 'tevron-mode))
        (tevron-test--check-faces faces)
        (kill-buffer)))))

(ert-deftest tevron-sources-known-by-their-cpu-line ()
  (dolist (case '(("main.asm" "; a comment first\r\n\r\ncpu 'AT89S52.DEF' ; chip\r\n    END\r\n" t)
                  ("MAIN.S" "CPU AT89C2051.DEF\n    END\n" t)
                  ("part.inc" "    NOP\n    RET\n" nil)
                  ("marked.inc" "; -*- mode: tevron -*-\n    NOP\n" t)
                  ("late.asm" "    NOP\nCPU 8051.DEF\n" nil)
                  ("other.asm" "CPU 8051 ; another assembler's line\n" nil)))
    (pcase-let ((`(,name ,text ,tevron) case))
      (with-temp-file name (insert text))
      (let ((buffer (find-file-noselect name)))
        (should (equal (list name (eq (buffer-local-value 'major-mode buffer) 'tevron-mode))
                       (list name tevron)))
        (kill-buffer buffer)))))

(defun tevron-test--visits (command)
  "Run COMMAND under `compile' and list each `next-error' visit as FILE:LINE."
  (let ((compilation-buffer (compile command))
        (visits nil))
    (while (get-buffer-process compilation-buffer)
      (accept-process-output nil 0.05))
    (condition-case nil
        (while t
          (next-error)
          ;; next-error shows the file in the selected window.
          (with-current-buffer (window-buffer (selected-window))
            (push (format "%s:%d" (file-name-nondirectory buffer-file-name) (line-number-at-pos))
                  visits)))
      (user-error nil))
    (kill-buffer compilation-buffer)
    (nreverse visits)))

(defun tevron-test--write-sources ()
  "Write the sources with an error, once."
  (dolist (file '(("TOP.ASM" "CPU 8051.DEF\r\nNOP\r\nINCLUDE PART.INC\r\n    END\r\n")
                  ("PART.INC" "    NOP\r\n    MOV A,MISSING\r\n")
                  ("PLAIN.ASM" "CPU 8051.DEF\r\n    NOP\r\n    FOO A\r\n    END\r\n")))
    (unless (file-exists-p (car file))
      (with-temp-file (car file) (insert (cadr file))))))

;; A warning (NOP in column 1), then an error in an included file, in the
;; one-line form that `tevron-compile' asks for and in the default report.
(ert-deftest tevron-compile-then-next-error ()
  (tevron-test--write-sources)
  (let ((compilation-ask-about-save nil))
    (with-current-buffer (find-file-noselect "TOP.ASM")
      (should (equal compile-command "tevron --diagnostics=gnu /W /H /L TOP.ASM"))
      (dolist (case `((,compile-command ("TOP.ASM:2" "PART.INC:2"))
                      ("tevron /W /H TOP.ASM" ("TOP.ASM:2" "PART.INC:2"))
                      ("tevron /H PLAIN.ASM" ("PLAIN.ASM:3"))
                      ("tevron --diagnostics=gnu /H PLAIN.ASM" ("PLAIN.ASM:3"))))
        (should (equal (list (car case) (tevron-test--visits (car case)))
                       case))))))

;; The warnings and errors keep their kinds: compile mode counts them and
;; `next-error' with a threshold of errors passes the warning over.
(ert-deftest tevron-compile-tells-warnings-from-errors ()
  (tevron-test--write-sources)
  (let ((compilation-skip-threshold 2))
    (dolist (command '("tevron --diagnostics=gnu /W /H TOP.ASM" "tevron /W /H TOP.ASM"))
      (should (equal (list command (tevron-test--visits command))
                     (list command '("PART.INC:2")))))))

(ert-deftest tevron-mode-byte-compiles-without-warnings ()
  (let ((byte-compile-error-on-warn t)
        (byte-compile-dest-file-function (lambda (_) (expand-file-name "tevron-mode.elc"))))
    (should (byte-compile-file (locate-library "tevron-mode.el")))))

;;; tevron-mode-test.el ends here
