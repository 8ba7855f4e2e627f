#include "source/line_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/byte_masks.h"

namespace tevron {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// True when the four characters at `at` are a blank and the letters of
// `word` in either case. Only for text outside quotes, where the case is
// folded.
bool HasBlankAndLetters(const char* at, const char (&word)[4]) {
  return IsBlank(at[0]) && UpperAscii(at[1]) == word[0] && UpperAscii(at[2]) == word[1] &&
         UpperAscii(at[3]) == word[2];
}

// A character as the line is normalised, inside or outside quotes.
char Normalised(char c, bool inQuotes) {
  if (c == '\t') return ' ';
  return inQuotes ? c : UpperAscii(c);
}

}  // namespace

void ScannedLine::Scan(std::string_view raw) {
  size_ = std::min(raw.size(), kMaxLineLength);
  // Whole blocks are copied: the reader leaves room to read behind a line.
  for (std::size_t at = 0; at < size_; at += kBlockBytes) StoreBlock(raw_.data() + at, LoadBlock(raw.data() + at));
  hasEndWord_ = hasOrgWord_ = hasEquWord_ = beginsWithEnd_ = false;
  normalisedEnd_ = 0;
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
  std::size_t commentAt = FindWordsUnlessQuoted(0) ? WalkWithQuotes() : WalkWithoutQuotes();

  std::size_t first = FirstNonBlank(0, normalisedEnd_);
  beginsWithEnd_ = first + 3 <= normalisedEnd_ && text_[first] == 'E' && text_[first + 1] == 'N' &&
                   text_[first + 2] == 'D';
  if (beginsWithEnd_ && !hasEndWord_) hasEndWord_ = Text().find(" END") != std::string_view::npos;

  statementEnd_ = std::max(commentAt, restStart_);
  statementStart_ = FirstNonBlank(restStart_, statementEnd_);
  statementEnd_ = EndOfLastNonBlank(statementStart_, statementEnd_);
  Classify();
}

// The first position in [from, to) of the normalised text that holds no
// blank, or `to`.
std::size_t ScannedLine::FirstNonBlank(std::size_t from, std::size_t to) const {
  return FindInBlocks(text_.data(), from, to, [](ByteBlock b) { return b != ' '; });
}

// The position behind the last character in [from, to) of the normalised
// text that is no blank, or `from`.
std::size_t ScannedLine::EndOfLastNonBlank(std::size_t from, std::size_t to) const {
  while (to > from) {
    std::size_t at = to - from > kBlockBytes ? to - kBlockBytes : from;
    std::uint32_t others = MarksBefore(MarkBits(LoadBlock(text_.data() + at) != ' '), at, to);
    if (others != 0) return at + static_cast<std::size_t>(std::bit_width(others));
    to = at;
  }
  return from;
}

// Looks for " ORG " and " EQU " on the raw text from `from` on, as long as
// no quote stands there: outside quotes the words are a blank (or TAB), the
// letters in either case, and another blank. Each block of sixteen bytes is
// searched for a quote and for the G of ORG and the Q of EQU, which are
// rare in text, and each letter found is tested as part of its word. Gives
// true at the first quote: the exact walk then decides everything.
bool ScannedLine::FindWordsUnlessQuoted(std::size_t from) {
  const char* raw = raw_.data();
  for (std::size_t block = from; block < size_; block += kBlockBytes) {
    // Upper and lower case alike; a quote stays a quote (and a character 7
    // is taken for one, which only costs the exact walk).
    ByteBlock folded = LoadBlock(raw + block) | 0x20;
    std::uint32_t marks = MarksBefore(MarkBits((folded == '\'') | (folded == 'g') | (folded == 'q')), block, size_);
    for (; marks != 0; marks &= marks - 1) {
      std::size_t i = block + FirstBit(marks);
      char letter = static_cast<char>(raw[i] | 0x20);
      if (letter == '\'') return true;
      // The word's blank stands 3 places before a G, 2 before a Q.
      std::size_t offset = letter == 'g' ? 3 : 2;
      std::size_t blank = i - offset;
      if (i < from + offset || blank + 4 >= size_ || !IsBlank(raw[blank + 4])) continue;
      if (letter == 'g') {
        hasOrgWord_ = hasOrgWord_ || HasBlankAndLetters(raw + blank, "ORG");
      } else {
        hasEquWord_ = hasEquWord_ || HasBlankAndLetters(raw + blank, "EQU");
      }
    }
  }
  return false;
}

// Without a quote in the line, every character is outside quotes: the case
// is folded everywhere and the comment starts at the first ";" after the
// label field.
std::size_t ScannedLine::WalkWithoutQuotes() {
  if (hasLabelField_) {
    labelEnd_ = FindInBlocks(raw_.data(), 0, size_, [](ByteBlock b) { return (b == ':') | (b == ' ') | (b == '\t'); });
    restStart_ = labelEnd_ < size_ ? labelEnd_ + 1 : size_;
  }
  std::size_t commentAt = FindInBlocks(raw_.data(), restStart_, size_, [](ByteBlock b) { return b == ';'; });
  FoldUpTo(commentAt);
  return commentAt;
}

// Folds the case from normalisedEnd_ up to `end`, where no quote stands:
// a to z upper-cased, TABs made blanks, sixteen characters at a time.
void ScannedLine::FoldUpTo(std::size_t end) const {
  for (std::size_t at = normalisedEnd_; at < end; at += kBlockBytes) {
    ByteBlock block = LoadBlock(raw_.data() + at);
    ByteBlock lower = (block >= 'a') & (block <= 'z');
    block -= lower & 0x20;
    block ^= (block == '\t') & ('\t' ^ ' ');
    StoreBlock(text_.data() + at, block);
  }
  normalisedEnd_ = end;
}

// With a quote in the line, one count of quotes from column 1 decides the
// case and another from the start of the rest decides where the comment
// starts (they differ when the label field holds a quote).
std::size_t ScannedLine::WalkWithQuotes() {
  hasOrgWord_ = hasEquWord_ = false;
  const char* raw = raw_.data();
  char* text = text_.data();
  bool inLabel = hasLabelField_;
  bool inQuotes = false;
  bool restQuotes = false;
  std::size_t commentAt = size_;
  std::size_t i = 0;
  for (; i < size_; ++i) {
    char c = raw[i];
    if (c == '\'') inQuotes = !inQuotes;
    c = Normalised(c, inQuotes);
    text[i] = c;
    if (inLabel) {
      if (c == ':' || c == ' ') {
        labelEnd_ = i;
        restStart_ = i + 1;
        inLabel = false;
      }
    } else if (c == '\'') {
      restQuotes = !restQuotes;
    } else if (c == ';' && !restQuotes) {
      commentAt = i;
      ++i;
      break;
    }
  }
  if (inLabel) labelEnd_ = restStart_ = size_;
  normalisedEnd_ = i;
  std::string_view statementPart(text, i);
  hasOrgWord_ = statementPart.find(" ORG ") != std::string_view::npos;
  hasEquWord_ = statementPart.find(" EQU ") != std::string_view::npos;
  // The comment, too, may make the line an ORG or EQU line; where it holds
  // no quote it is searched like a line without quotes.
  if (!hasOrgWord_ && i < size_ && (inQuotes || FindWordsUnlessQuoted(i))) {
    std::string_view all = Text();
    hasOrgWord_ = all.find(" ORG ") != std::string_view::npos;
    hasEquWord_ = all.find(" EQU ") != std::string_view::npos;
  }
  return commentAt;
}

void ScannedLine::Classify() {
  if (hasEndWord_ && beginsWithEnd_) {
    kind_ = LineKind::kEnd;
  } else if (hasOrgWord_) {
    kind_ = LineKind::kOrg;
  } else if (hasEquWord_) {
    kind_ = LineKind::kEqu;
  } else if (hasLabelField_ && LabelField() == "INCLUDE") {
    kind_ = LineKind::kInclude;
  } else {
    kind_ = LineKind::kStatement;
  }
}

std::string_view ScannedLine::Text() const {
  if (normalisedEnd_ == size_) return {text_.data(), size_};
  const char* raw = raw_.data();
  bool inQuotes = std::count(raw, raw + normalisedEnd_, '\'') % 2 != 0;
  if (!inQuotes && std::find(raw + normalisedEnd_, raw + size_, '\'') == raw + size_) {
    FoldUpTo(size_);
  } else {
    for (std::size_t i = normalisedEnd_; i < size_; ++i) {
      if (raw[i] == '\'') inQuotes = !inQuotes;
      text_[i] = Normalised(raw[i], inQuotes);
    }
    normalisedEnd_ = size_;
  }
  return {text_.data(), size_};
}

}  // namespace tevron
