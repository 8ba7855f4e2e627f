#include "source/line_scanner.h"

#include <algorithm>
#include <cstring>

namespace tevron {
namespace {

// What the walk over a line has to stop at.
enum CharacterClass : std::uint8_t {
  kQuote = 1,
  kSemicolon = 2,
  kBlank = 4,  // a blank or a TAB: may end the label field, " ORG " or " EQU "
  kColon = 8,
  kLetterD = 16,  // may end " END"
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> classes{};
  classes['\''] = kQuote;
  classes[';'] = kSemicolon;
  classes[' '] = classes['\t'] = kBlank;
  classes[':'] = kColon;
  classes['D'] = classes['d'] = kLetterD;
  return classes;
}
constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

// A character outside quotes as the line is normalised.
constexpr std::array<char, 256> MakeFolded() {
  std::array<char, 256> folded{};
  for (int c = 0; c < 256; ++c) folded[static_cast<std::size_t>(c)] = static_cast<char>(c);
  for (int c = 'a'; c <= 'z'; ++c) folded[static_cast<std::size_t>(c)] = static_cast<char>(c - 'a' + 'A');
  folded['\t'] = ' ';
  return folded;
}
constexpr std::array<char, 256> kFolded = MakeFolded();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasAt(const char* text, const char (&word)[5]) { return std::memcmp(text, word, 4) == 0; }

// True when `raw` holds the letters of `word` at `at`, in either case.
// Only for text outside quotes, where the case is folded.
bool HasLettersAt(const char* raw, std::size_t at, const char* word) {
  for (int k = 0; k < 3; ++k) {
    if (UpperAscii(raw[at + static_cast<std::size_t>(k)]) != word[k]) return false;
  }
  return true;
}

}  // namespace

// Called for a normalised "D" or blank at `i`: notes " END", " ORG " or
// " EQU " ending there.
inline void ScannedLine::NoteWordEndingAt(std::size_t i) {
  const char* text = text_.data();
  if (text[i] == 'D') {
    if (i >= 3 && HasAt(text + i - 3, " END")) hasEndWord_ = true;
  } else if (i >= 4) {
    if (HasAt(text + i - 4, " ORG")) hasOrgWord_ = true;
    if (HasAt(text + i - 4, " EQU")) hasEquWord_ = true;
  }
}

void ScannedLine::Scan(std::string_view raw) {
  size_ = std::min(raw.size(), kMaxLineLength);
  std::memcpy(raw_.data(), raw.data(), size_);
  hasEndWord_ = hasOrgWord_ = hasEquWord_ = beginsWithEnd_ = false;
  normalisedEnd_ = 0;
  quotesOpenAtComment_ = false;
  labelEnd_ = restStart_ = statementStart_ = statementEnd_ = 0;
  hasLabelField_ = false;
  if (size_ == 0) {
    kind_ = LineKind::kEmpty;
    return;
  }
  if (raw_[0] == ';') {
    // Never an END, ORG or EQU line: nothing more to find.
    kind_ = LineKind::kComment;
    return;
  }
  hasLabelField_ = !IsBlank(raw_[0]);
  std::size_t commentAt = WalkStatementPart();
  if (hasLabelField_ && restStart_ == 0) labelEnd_ = restStart_ = size_;

  std::size_t first = 0;
  while (first < normalisedEnd_ && text_[first] == ' ') ++first;
  beginsWithEnd_ = first + 3 <= normalisedEnd_ && text_[first] == 'E' && text_[first + 1] == 'N' && text_[first + 2] == 'D';

  statementStart_ = restStart_;
  statementEnd_ = std::max(commentAt, restStart_);
  while (statementStart_ < statementEnd_ && text_[statementStart_] == ' ') ++statementStart_;
  while (statementEnd_ > statementStart_ && text_[statementEnd_ - 1] == ' ') --statementEnd_;

  if (normalisedEnd_ < size_ && !hasOrgWord_ && !(hasEndWord_ && beginsWithEnd_)) ScanComment(normalisedEnd_);
  Classify();
}

// One walk over the line up to its comment: folding the case, watching for
// the three words, cutting the label field. Gives where the comment
// starts (the size when there is none) and leaves normalisedEnd_ behind it.
std::size_t ScannedLine::WalkStatementPart() {
  const char* raw = raw_.data();
  char* text = text_.data();
  bool inLabel = hasLabelField_;
  std::size_t i = 0;
  // Until the first quote, case is folded everywhere and a ";" after the
  // label field starts the comment.
  for (; i < size_; ++i) {
    auto r = static_cast<unsigned char>(raw[i]);
    text[i] = kFolded[r];
    std::uint8_t kind = kClasses[r];
    if (kind == 0) continue;
    if (kind == kQuote) break;
    if (kind == kSemicolon) {
      if (inLabel) continue;
      normalisedEnd_ = i + 1;
      return i;
    }
    if (kind != kColon) NoteWordEndingAt(i);
    if (inLabel && kind != kLetterD) {
      labelEnd_ = i;
      restStart_ = i + 1;
      inLabel = false;
    }
  }
  // From the first quote on: one count of quotes from column 1 decides the
  // case, another from the start of the rest decides where the comment
  // starts (they differ when the label field holds a quote).
  bool inQuotes = false;
  bool restQuotes = false;
  for (; i < size_; ++i) {
    char c = raw[i];
    if (c == '\'') {
      inQuotes = !inQuotes;
    } else if (c == '\t') {
      c = ' ';
    } else if (!inQuotes) {
      c = UpperAscii(c);
    }
    text[i] = c;
    if (c == 'D' || c == ' ') NoteWordEndingAt(i);
    if (inLabel) {
      if (c == ':' || c == ' ') {
        labelEnd_ = i;
        restStart_ = i + 1;
        inLabel = false;
      }
    } else if (c == '\'') {
      restQuotes = !restQuotes;
    } else if (c == ';' && !restQuotes) {
      normalisedEnd_ = i + 1;
      quotesOpenAtComment_ = inQuotes;
      return i;
    }
  }
  normalisedEnd_ = size_;
  return size_;
}

// The comment may still make the line an END, ORG or EQU line. Without
// quotes in it (the common case) the words are found on the raw text,
// blanks and letters of either case; otherwise the comment is normalised.
void ScannedLine::ScanComment(std::size_t from) {
  const char* raw = raw_.data();
  if (quotesOpenAtComment_ || std::memchr(raw + from, '\'', size_ - from) != nullptr) {
    Normalise(from, size_, quotesOpenAtComment_);
    normalisedEnd_ = size_;
    for (std::size_t i = from; i < size_; ++i) {
      if (text_[i] == 'D' || text_[i] == ' ') NoteWordEndingAt(i);
    }
    return;
  }
  for (std::size_t i = from; i + 3 < size_; ++i) {
    if (!IsBlank(raw[i])) continue;
    if (HasLettersAt(raw, i + 1, "END")) hasEndWord_ = true;
    if (i + 4 < size_ && IsBlank(raw[i + 4])) {
      if (HasLettersAt(raw, i + 1, "ORG")) hasOrgWord_ = true;
      if (HasLettersAt(raw, i + 1, "EQU")) hasEquWord_ = true;
    }
  }
}

void ScannedLine::Classify() {
  if (hasEndWord_ && beginsWithEnd_) {
    kind_ = LineKind::kEnd;
  } else if (hasOrgWord_) {
    kind_ = LineKind::kOrg;
  } else if (hasEquWord_) {
    kind_ = LineKind::kEqu;
  } else {
    kind_ = LineKind::kStatement;
  }
}

void ScannedLine::Normalise(std::size_t from, std::size_t to, bool inQuotes) const {
  for (std::size_t i = from; i < to; ++i) {
    char c = raw_[i];
    if (c == '\'') {
      inQuotes = !inQuotes;
    } else if (c == '\t') {
      c = ' ';
    } else if (!inQuotes) {
      c = UpperAscii(c);
    }
    text_[i] = c;
  }
}

std::string_view ScannedLine::Text() const {
  if (normalisedEnd_ < size_) {
    Normalise(normalisedEnd_, size_, quotesOpenAtComment_);
    normalisedEnd_ = size_;
  }
  return {text_.data(), size_};
}

}  // namespace tevron
