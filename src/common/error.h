// The one fatal error of the assembler: every fault ends the run, so the code
// that finds it throws a FatalError and the driver reports it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace tevron {

enum class ErrorCode : std::uint8_t {
  kNoInputFile = 1,
  kOutOfMemory = 2,
  kInputNotFound = 3,
  kNoCpuDeclaration = 4,
  kBadCpuDeclaration = 5,
  kDefinitionNotFound = 6,
  kNoDefinitions = 7,
  kBadDefinitionEqu = 8,
  kDuplicateDefinition = 9,
  kBadEqu = 10,
  kDuplicateLabel = 11,
  kUnknownMnemonic = 12,
  kNoEnd = 13,
  kBadOrg = 14,
  kSyntax = 16,
  kTooManyOperands = 17,
  kUndefinedLabel = 18,
  kOutOfRange = 19,
  kMissingOperand = 20,
  kHexConversion = 21,
  kIncludeNotFound = 22,
  kNestedInclude = 23,
  kCodeTooLarge = 24,
  kTooManyEqus = 25,
  kTooManyLabels = 26,
  // Not a numbered message of its own: an output file that cannot be
  // created or written. It carries the file's name.
  kWriteFailed = 100,
  // Not a message of the language either: pass 2 found a label or a
  // statement size other than pass 1 gave it. It never happens unless the
  // assembler itself is at fault.
  kPassesDisagree = 101,
};

// Where a source error stands: the file, the line's number in it (from 1)
// and the line exactly as read. For a line of an included file, also where
// the file was found and the main source's INCLUDE line, for a diagnostic.
struct SourceLocation {
  std::string fileName;
  std::size_t lineNumber = 0;
  std::string rawLine;
  std::string path{};
  std::size_t includeLine{0};
};

class FatalError : public std::exception {
 public:
  explicit FatalError(ErrorCode code, std::string fileName = {}) : code_(code), fileName_(std::move(fileName)) {}

  ErrorCode code() const { return code_; }
  // The output file that could not be written.
  const std::string& fileName() const { return fileName_; }
  const char* what() const noexcept override { return "tevron fatal error"; }

  // The source line the error concerns, attached once: by the code that
  // knows the line better, else as the error leaves the pass loop.
  const std::optional<SourceLocation>& location() const { return location_; }
  void AttachLocation(SourceLocation location) {
    if (!location_) location_ = std::move(location);
  }

  // What the error is about, as the line wrote it: the name that was not
  // found, the file that was not found. For the detail of a diagnostic.
  const std::string& subject() const { return subject_; }
  FatalError& AttachSubject(std::string subject) {
    if (subject_.empty()) subject_ = std::move(subject);
    return *this;
  }

  // The line of the CPU definition file being read: its number, and its
  // text as the loader saw it.
  std::optional<std::size_t> definitionLine() const { return definitionLine_; }
  const std::string& definitionText() const { return definitionText_; }
  void AttachDefinitionLine(std::size_t number, std::string text) {
    definitionLine_ = number;
    definitionText_ = std::move(text);
  }

 private:
  ErrorCode code_;
  std::string fileName_;
  std::optional<SourceLocation> location_;
  std::optional<std::size_t> definitionLine_;
  std::string definitionText_;
  std::string subject_;
};

// Raises `code` naming `subject`. Out of line and cold: built inline, the
// text cost every hot function that may raise such an error registers to
// save and restore on each call.
[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseNaming(ErrorCode code, std::string_view subject) {
  throw FatalError(code).AttachSubject(std::string(subject));
}

}  // namespace tevron
