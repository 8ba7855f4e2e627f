// A message of one run in a form that tools read: the run's one error, or a
// warning about a line that the language takes otherwise than it looks.
//
// The console report keeps its own layout; with --diagnostics=gnu or
// --diagnostics=json the driver prints each Diagnostic as one line, and a
// front end (the language server) passes its own DiagnosticSink to the run
// and receives the same records. The fields are stable: a front end may
// rely on every one of them as documented here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tevron {

enum class Severity : std::uint8_t { kError, kWarning };

// The warnings, numbered for the user: the number is shown with each one
// and never changes its meaning. The texts stand in diagnostic.cpp.
enum class WarningCode : std::uint8_t {
  kEndByPrefix = 1,         // the line is END because its first word only begins with END
  kDirectiveInComment = 2,  // ORG or EQU only in the comment or in quotes
  kLongName = 3,            // a name longer than 10 characters
  kNamesCutAlike = 4,       // two spellings that are one name after the cut
  kKeywordAsLabel = 5,      // a mnemonic or directive in column 1, taken as a label
  kJumpToNumber = 6,        // a relative jump's operand is a number: a displacement
  kNumberReadOtherwise = 7, // the number syntax reads the text otherwise than it looks
  kLineCut = 8,             // a line longer than 255 characters, cut
  kCodeAfterEnd = 9,        // statements after END, never assembled
  kNameReadAsNumber = 10,   // a name that the number syntax reads as a number (CH, BEEFH, 10B)
  kLabelOnOrg = 11,         // a label on an ORG line, never defined
  kEquNamesALabel = 12,     // an EQU of a label's name: jumps and other operands part ways
  kValueBeyond16Bits = 13,  // a 16-bit field given a larger number, cut to its low 16 bits
  kNameIsRegister = 14,     // a name that operands read as a register (A, R0, DPTR, @X...)
  kEquIndented = 15,        // an EQU line whose name is not in column 1: it defines no such name
};

// The fixed Polish text of a warning, one line.
const char* WarningText(WarningCode code);

// A line of a file.
struct FileLine {
  std::string file;
  std::size_t line = 0;
};

struct Diagnostic {
  Severity severity = Severity::kError;
  // An error's number as the console shows it: 1 to 26, or 100 for an
  // output file that cannot be written and 101 for an internal fault. A
  // warning's number is its WarningCode.
  int code = 0;
  // The file the message concerns, as a path the run opened it by (the
  // command line's source name, the path an included or definition file was
  // found at), so that an editor can open it. Empty for the errors that
  // concern no file (1 to 3); the failed output file for error 100.
  std::string file;
  // The line's number in `file`, from 1; 0 when there is no line.
  std::size_t line = 0;
  // The fixed Polish text (plain ASCII), on one line.
  std::string text;
  // The source line exactly as read (a definition file's line as its loader
  // reads it: upper-cased, TABs as blanks); empty when there is none
  // (errors 1 to 4 and 100).
  std::string sourceLine;
  // What the run knows beyond the fixed text, in Polish, plain ASCII: the
  // name that was not found, the file names tried, a hint on how this
  // language writes what the line seems to mean. Empty when there is
  // nothing to add.
  std::string detail;
  // The main-source line that brought `file` in: the INCLUDE line for a
  // line of an included file, the CPU line for one of the definition file.
  std::optional<FileLine> includedFrom;
};

// Where a run reports its diagnostics as it finds them: warnings during
// pass 1, then at most one error as the run ends.
class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void Report(const Diagnostic& diagnostic) = 0;
};

}  // namespace tevron
