// One source line, read once: its normalised text (letters upper-cased
// outside single quotes, TABs turned into blanks) and everything both passes
// need to tell what kind of line it is. The tests for END, ORG and EQU look
// anywhere in the normalised line, comment and quoted text included.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/text.h"

namespace tevron {

enum class LineKind : std::uint8_t {
  kEmpty,
  kComment,    // ";" in column 1
  kEnd,        // holds " END" and begins with END after its blanks
  kOrg,        // holds " ORG "
  kEqu,        // holds " EQU "
  kInclude,    // otherwise, the label field is INCLUDE: the rest names the file
  kStatement,  // anything else: an optional label field and a statement
};

class ScannedLine {
 public:
  // Reads `raw` (at most 255 characters) into this line's own buffers. At
  // least kReadBehind bytes behind the end of `raw` must be readable.
  void Scan(std::string_view raw);

  LineKind Kind() const { return kind_; }
  // The line exactly as read.
  std::string_view Raw() const { return {raw_.data(), size_}; }
  // The whole line normalised.
  std::string_view Text() const { return {text_.data(), size_}; }

  // For a statement line. The label field runs from column 1 up to the
  // first ":" or blank (or the end of the line); a line that begins with a
  // blank has none.
  bool HasLabelField() const { return hasLabelField_; }
  std::string_view LabelField() const { return {text_.data(), labelEnd_}; }
  // What follows the label field and the character that ended it, comment
  // included.
  std::string_view Rest() const { return Text().substr(restStart_); }
  // The rest without its comment and without blanks at either end.
  std::string_view Statement() const { return {text_.data() + statementStart_, statementEnd_ - statementStart_}; }

 private:
  struct Marks;
  void KeepNoFields();
  void CopyAndMark(const char* from, std::size_t size, Marks& marks);
  void KeepQuotedCase(const Marks& marks);
  std::size_t FindComment(const Marks& marks, std::size_t restStart) const;
  LineKind FindWords(const Marks& marks) const;
  LineKind Classify(bool beginsWithEnd, LineKind words) const;

  // Room behind the text for the last block of sixteen bytes; what stands
  // there is read and never used.
  std::array<char, kMaxLineLength + kReadBehind> raw_{};
  std::array<char, kMaxLineLength + kReadBehind> text_{};
  std::size_t size_ = 0;
  LineKind kind_ = LineKind::kEmpty;
  bool hasLabelField_ = false;
  std::size_t labelEnd_ = 0;
  std::size_t restStart_ = 0;
  std::size_t statementStart_ = 0;
  std::size_t statementEnd_ = 0;
};

}  // namespace tevron
