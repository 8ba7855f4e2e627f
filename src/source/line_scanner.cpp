#include "source/line_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/byte_masks.h"

namespace tevron {
namespace {

// One bit for each character of a line: bit i % 64 of word i / 64 stands
// for character i. Each block of sixteen characters gives sixteen bits,
// stored side by side as they come.
constexpr std::size_t kWordBits = 64;
constexpr std::size_t kLineBlocks = (kMaxLineLength + kBlockBytes) / kBlockBytes;
struct LineBits {
  std::array<std::uint16_t, kLineBlocks> blocks;

  std::uint64_t Word(std::size_t k) const {
    std::uint64_t word;
    std::memcpy(&word, blocks.data() + k * (kWordBits / kBlockBytes), sizeof word);
    return word;
  }
  void ClearWord(std::size_t k) { std::memset(blocks.data() + k * (kWordBits / kBlockBytes), 0, sizeof(std::uint64_t)); }
};
static_assert(std::endian::native == std::endian::little, "the blocks' bits make one word");

// The first character in [from, to) whose bit, flipped by `flip`, is set;
// or `to`. Bits behind `to` are never used.
std::size_t FirstMarked(const LineBits& bits, std::uint64_t flip, std::size_t from, std::size_t to) {
  std::size_t k = from / kWordBits;
  std::uint64_t word = (bits.Word(k) ^ flip) & (~std::uint64_t{0} << (from % kWordBits));
  for (;;) {
    if (word != 0) return std::min(kWordBits * k + static_cast<std::size_t>(std::countr_zero(word)), to);
    if (kWordBits * ++k >= to) return to;
    word = bits.Word(k) ^ flip;
  }
}

// The position behind the last character in [from, to) whose bit, flipped
// by `flip`, is set; or `from`. Bits behind `to` are never used.
std::size_t EndOfLastMarked(const LineBits& bits, std::uint64_t flip, std::size_t from, std::size_t to) {
  if (to <= from) return from;
  std::size_t k = (to - 1) / kWordBits;
  std::uint64_t word = (bits.Word(k) ^ flip) & (~std::uint64_t{0} >> (kWordBits - 1 - (to - 1) % kWordBits));
  for (;;) {
    if (word != 0) return std::max(kWordBits * k + static_cast<std::size_t>(std::bit_width(word)), from);
    if (kWordBits * k <= from) return from;
    word = bits.Word(--k) ^ flip;
  }
}

// Bit i set where an odd number of the quotes at 0 to i are set, in one
// word of the line: between a quote and the next. `carry` says whether the
// words before left a quote open, and is updated.
std::uint64_t Quoted(std::uint64_t quotes, std::uint64_t& carry) {
  for (unsigned shift = 1; shift < kWordBits; shift *= 2) quotes ^= quotes << shift;
  quotes ^= carry;
  carry = quotes >> (kWordBits - 1) != 0 ? ~std::uint64_t{0} : 0;
  return quotes;
}

// True when the text at `at` begins with `word`.
template <std::size_t kSize>
bool HoldsAt(const char* at, const char (&word)[kSize]) {
  return std::memcmp(at, word, kSize - 1) == 0;
}

constexpr std::uint64_t kAll = ~std::uint64_t{0};

}  // namespace

// What the walk over the line marks, one bit a character. The bits behind
// the line's end may be set, but for `quotes`; the words behind the line's
// last word are never read.
struct ScannedLine::Marks {
  LineBits quotes;
  LineBits semicolons;
  LineBits blanks;       // blanks and TABs
  LineBits labelEnds;    // blanks, TABs and colons
  LineBits rareLetters;  // G and Q in either case, where " ORG " and " EQU " may stand
  std::size_t words;
  bool anyQuote;
  bool anyRareLetter;
};

void ScannedLine::Scan(std::string_view raw) {
  const std::size_t size = std::min(raw.size(), kMaxLineLength);
  size_ = size;
  if (size == 0) {
    kind_ = LineKind::kEmpty;
    KeepNoFields();
    return;
  }
  Marks marks;
  CopyAndMark(raw.data(), size, marks);
  if (marks.anyQuote) KeepQuotedCase(marks);
  if (raw_[0] == ';') {
    // Never an END, ORG or EQU line: nothing more to find.
    kind_ = LineKind::kComment;
    KeepNoFields();
    return;
  }
  // Column 1 is a blank's when bit 0 of the blanks is set.
  hasLabelField_ = (marks.blanks.blocks[0] & 1u) == 0;
  labelEnd_ = 0;
  std::size_t restStart = 0;
  if (hasLabelField_) {
    labelEnd_ = FirstMarked(marks.labelEnds, 0, 0, size);
    restStart = std::min(labelEnd_ + 1, size);
  }
  restStart_ = restStart;
  std::size_t commentAt = FindComment(marks, restStart);
  std::size_t statementStart = FirstMarked(marks.blanks, kAll, restStart, commentAt);
  statementStart_ = statementStart;
  statementEnd_ = EndOfLastMarked(marks.blanks, kAll, statementStart, commentAt);
  // The first character that is no blank: column 1's with a label field,
  // else the statement's.
  std::size_t first = hasLabelField_ ? 0 : statementStart;
  bool beginsWithEnd = first + 3 <= commentAt && HoldsAt(text_.data() + first, "END");
  kind_ = Classify(beginsWithEnd, marks.anyRareLetter ? FindWords(marks) : LineKind::kStatement);
}

// An empty line and a comment line have no label field and no statement;
// the rest is the whole line.
void ScannedLine::KeepNoFields() {
  hasLabelField_ = false;
  labelEnd_ = restStart_ = statementStart_ = statementEnd_ = 0;
}

// One walk over the line in blocks of sixteen: the raw bytes are copied,
// normalised as if no quote stood in the line (a to z upper-cased, TABs
// made blanks), and every character the scanner looks for is marked.
inline void ScannedLine::CopyAndMark(const char* from, std::size_t size, Marks& marks) {
  marks.words = (size + kWordBits - 1) / kWordBits;
  std::size_t lastWord = marks.words - 1;
  marks.quotes.ClearWord(lastWord);
  marks.semicolons.ClearWord(lastWord);
  marks.blanks.ClearWord(lastWord);
  marks.labelEnds.ClearWord(lastWord);
  marks.rareLetters.ClearWord(lastWord);
  // The marks of every block and of all but the last: what the last holds
  // behind the line's end is no quote and no letter.
  std::uint32_t quotes = 0;
  std::uint32_t quotesBefore = 0;
  std::uint32_t rareLetters = 0;
  std::uint32_t rareLettersBefore = 0;
  std::size_t block = 0;
  for (std::size_t at = 0; at < size; at += kBlockBytes, ++block) {
    ByteBlock bytes = LoadBlock(from + at);
    StoreBlock(raw_.data() + at, bytes);
    // a to z are the bytes below 'a' + 26 once 'a' is moved to the lowest
    // signed byte, which one signed comparison finds.
    ByteMarks lower = reinterpret_cast<ByteMarks>(bytes + (0x80 - 'a')) < static_cast<signed char>(-0x80 + 26);
    ByteBlock text = bytes - (reinterpret_cast<ByteBlock>(lower) & 0x20);
    ByteMarks tab = bytes == '\t';
    text ^= reinterpret_cast<ByteBlock>(tab) & ('\t' ^ ' ');
    StoreBlock(text_.data() + at, text);
    ByteMarks blank = text == ' ';
    quotesBefore = quotes;
    rareLettersBefore = rareLetters;
    std::uint32_t blockQuotes = MarkBits(bytes == '\'');
    std::uint32_t blockRareLetters = MarkBits((text == 'G') | (text == 'Q'));
    quotes |= blockQuotes;
    rareLetters |= blockRareLetters;
    marks.quotes.blocks[block] = static_cast<std::uint16_t>(blockQuotes);
    marks.semicolons.blocks[block] = static_cast<std::uint16_t>(MarkBits(bytes == ';'));
    marks.blanks.blocks[block] = static_cast<std::uint16_t>(MarkBits(blank));
    marks.labelEnds.blocks[block] = static_cast<std::uint16_t>(MarkBits(blank | (bytes == ':')));
    marks.rareLetters.blocks[block] = static_cast<std::uint16_t>(blockRareLetters);
  }
  auto inLine = static_cast<std::uint16_t>(FirstBytes(size - kBlockBytes * (block - 1)));
  marks.quotes.blocks[block - 1] &= inLine;
  marks.anyQuote = (quotesBefore | marks.quotes.blocks[block - 1]) != 0;
  marks.anyRareLetter = (rareLettersBefore | (marks.rareLetters.blocks[block - 1] & inLine)) != 0;
}

// Between a quote and the next, counted from column 1, letters keep their
// case: they are given back as read.
void ScannedLine::KeepQuotedCase(const Marks& marks) {
  std::uint64_t carry = 0;
  for (std::size_t k = 0; k < marks.words; ++k) {
    for (std::uint64_t bits = Quoted(marks.quotes.Word(k), carry); bits != 0; bits &= bits - 1) {
      std::size_t i = kWordBits * k + static_cast<std::size_t>(std::countr_zero(bits));
      if (i < size_) text_[i] = raw_[i] == '\t' ? ' ' : raw_[i];
    }
  }
}

// The comment starts at the first ";" after the label field that stands
// outside quotes, counted from the start of the rest (which differs from
// the count for the case when the label field holds a quote); or size_.
inline std::size_t ScannedLine::FindComment(const Marks& marks, std::size_t restStart) const {
  if (!marks.anyQuote) return FirstMarked(marks.semicolons, 0, restStart, size_);
  std::uint64_t carry = 0;
  std::uint64_t fromRest = kAll << (restStart % kWordBits);
  for (std::size_t k = restStart / kWordBits; kWordBits * k < size_; ++k, fromRest = kAll) {
    std::uint64_t quoted = Quoted(marks.quotes.Word(k) & fromRest, carry);
    std::uint64_t open = marks.semicolons.Word(k) & fromRest & ~quoted;
    if (open != 0) return std::min(kWordBits * k + static_cast<std::size_t>(std::countr_zero(open)), size_);
  }
  return size_;
}

// " ORG " or " EQU " anywhere in the normalised line makes an ORG or EQU
// line, ORG first; they are looked for at the G of ORG and the Q of EQU,
// which are rare in text.
LineKind ScannedLine::FindWords(const Marks& marks) const {
  const char* text = text_.data();
  LineKind found = LineKind::kStatement;
  for (std::size_t k = 0; k < marks.words; ++k) {
    for (std::uint64_t bits = marks.rareLetters.Word(k); bits != 0; bits &= bits - 1) {
      std::size_t i = kWordBits * k + static_cast<std::size_t>(std::countr_zero(bits));
      // The word's blank stands 3 places before a G, 2 before a Q.
      bool org = text[i] == 'G';
      std::size_t blank = org ? i - 3 : i - 2;
      if (i < (org ? 3 : 2) || blank + 4 >= size_) continue;
      if (org && HoldsAt(text + blank, " ORG ")) return LineKind::kOrg;
      if (!org && HoldsAt(text + blank, " EQU ")) found = LineKind::kEqu;
    }
  }
  return found;
}

// The line tests in their order: END, ORG, EQU, INCLUDE.
inline LineKind ScannedLine::Classify(bool beginsWithEnd, LineKind words) const {
  if (beginsWithEnd && Text().find(" END") != std::string_view::npos) return LineKind::kEnd;
  if (words != LineKind::kStatement) return words;
  if (hasLabelField_ && LabelField() == "INCLUDE") return LineKind::kInclude;
  return LineKind::kStatement;
}

}  // namespace tevron
