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
  std::string_view Text() const;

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
  std::size_t FirstNonBlank(std::size_t from, std::size_t to) const;
  std::size_t EndOfLastNonBlank(std::size_t from, std::size_t to) const;
  bool FindWordsUnlessQuoted(std::size_t from);
  std::size_t WalkWithoutQuotes();
  std::size_t WalkWithQuotes();
  void FoldUpTo(std::size_t end) const;
  void Classify();

  // Room behind the text for the last block of sixteen bytes; what stands
  // there is read and never used.
  std::array<char, kMaxLineLength + kReadBehind> raw_{};
  // Normalised up to normalisedEnd_; the comment of a statement is
  // normalised only when the whole text is asked for.
  mutable std::array<char, kMaxLineLength + kReadBehind> text_{};
  mutable std::size_t normalisedEnd_ = 0;
  std::size_t size_ = 0;
  LineKind kind_ = LineKind::kEmpty;
  bool hasEndWord_ = false;
  bool hasOrgWord_ = false;
  bool hasEquWord_ = false;
  bool beginsWithEnd_ = false;
  bool hasLabelField_ = false;
  std::size_t labelEnd_ = 0;
  std::size_t restStart_ = 0;
  std::size_t statementStart_ = 0;
  std::size_t statementEnd_ = 0;
};

}  // namespace tevron
