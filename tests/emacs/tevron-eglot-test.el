;;; tevron-eglot-test.el --- tevron-mode's eglot set-up with the real server -*- lexical-binding: t -*-

;; Run by tevron_eglot_test.sh in a scratch folder that holds the blink
;; example with a misspelt name on line 12, with tevron-lsp on PATH: the
;; hook a user adds (eglot-ensure) starts the server, whose error reaches
;; the buffer as a flymake diagnostic; the fixed line clears it, and go to
;; definition finds an EQU.

;;; Code:

(require 'ert)
(require 'eglot)
(require 'tevron-mode)

(defun tevron-eglot-test--wait-for (condition)
  "Let the server's messages in until CONDITION returns non-nil, for up to 30 s."
  (let ((rounds 0))
    (while (and (not (funcall condition)) (< rounds 600))
      (accept-process-output nil 0.05)
      (setq rounds (1+ rounds)))
    (funcall condition)))

(defun tevron-eglot-test--shown ()
  "The buffer's diagnostics as (LINE TYPE TEXT)."
  (mapcar (lambda (diagnostic)
            (list (line-number-at-pos (flymake-diagnostic-beg diagnostic))
                  (flymake-diagnostic-type diagnostic)
                  (flymake-diagnostic-text diagnostic)))
          (flymake-diagnostics)))

(ert-deftest tevron-eglot-shows-the-servers-error-then-clears-it ()
  (add-hook 'tevron-mode-hook #'eglot-ensure)
  ;; Shown in a window, as flymake wants before it starts.
  (with-current-buffer (find-file "blink.asm")
    (should (eq major-mode 'tevron-mode))
    ;; eglot-ensure connects after the command that visited the file.
    (run-hooks 'post-command-hook)
    (should (eglot-current-server))
    (should (equal (process-command (jsonrpc--process (eglot-current-server)))
                   (list "tevron-lsp")))
    (should (tevron-eglot-test--wait-for #'flymake-diagnostics))
    (let ((shown (tevron-eglot-test--shown)))
      ;; What the user sees, for the test's log.
      (message "shown: %S" shown)
      (should (equal shown '((12 eglot-error "tevron [18]: Niezdefiniowana etykieta\nnieznana nazwa: LEDX")))))
    (goto-char (point-min))
    (search-forward "LEDX")
    (delete-char -1)
    ;; eglot sends the change once Emacs is idle, which a batch Emacs never
    ;; is; saving sends it at once, and the new check takes the answer.
    (save-buffer)
    (flymake-start)
    (should (tevron-eglot-test--wait-for (lambda () (null (flymake-diagnostics)))))
    (let* ((backend (xref-find-backend))
           (definitions (xref-backend-definitions backend (xref-backend-identifier-at-point backend))))
      (should (eq backend 'eglot))
      (should (equal (mapcar (lambda (item)
                               (let ((location (xref-item-location item)))
                                 (list (file-name-nondirectory (xref-location-group location))
                                       (xref-location-line location))))
                             definitions)
                     '(("blink.asm" 6)))))
    (eglot-shutdown (eglot-current-server))))

;;; tevron-eglot-test.el ends here
