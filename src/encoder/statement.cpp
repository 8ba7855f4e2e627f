#include "encoder/statement.h"

#include "common/byte_masks.h"
#include "common/error.h"

namespace tevron {
namespace {

struct OperandExtent {
  std::size_t end;  // the comma that ends the operand, or the statement's end
  bool blanks;      // a blank stands in the operand
};

// Where the operand from `begin` on ends: at the first comma, or with
// `quoteAware` the first comma outside quotes.
OperandExtent FindOperandEnd(std::string_view s, std::size_t begin, bool quoteAware) {
  const char* text = s.data();
  std::size_t i = begin;
  bool blanks = false;
  // Most operands hold no quote: up to the first comma or quote.
  for (; i < s.size() && text[i] != ',' && text[i] != '\''; ++i) blanks |= text[i] == ' ';
  if (i == s.size() || text[i] == ',' || !quoteAware) {
    for (; i < s.size() && text[i] != ','; ++i) blanks |= text[i] == ' ';
    return {i, blanks};
  }
  bool inQuotes = false;
  for (; i < s.size(); ++i) {
    char c = text[i];
    if (c == ',' && !inQuotes) break;
    if (c == '\'') inQuotes = !inQuotes;
    blanks |= c == ' ';
  }
  return {i, blanks};
}

}  // namespace

void Token::Compact(std::string_view text, bool keepQuoted) {
  std::size_t size = 0;
  bool inQuotes = false;
  for (char c : text) {
    if (keepQuoted && c == '\'') inQuotes = !inQuotes;
    if (c == ' ' && !inQuotes) continue;
    if (size < kMaxWordLength) compacted_[size] = c;
    ++size;
  }
  // Only the length counts beyond the characters given out.
  view_ = {compacted_.data(), size < kMaxWordLength ? size : kMaxWordLength};
}

namespace {

// Cuts the operands from `i` on, each one ending where `findEnd` says.
template <typename FindEnd>
void CutOperands(std::string_view s, std::size_t i, SplitStatement& split, FindEnd findEnd) {
  for (int k = 0; k < 3; ++k) {
    Token& operand = split.operands[static_cast<std::size_t>(k)];
    bool quoteAware = k == 1;
    auto [end, blanks] = findEnd(i, quoteAware);
    std::string_view text = s.substr(i, end - i);
    if (blanks) {
      operand.Compact(text, quoteAware);
    } else {
      operand.View(text);
    }
    i = end < s.size() ? end + 1 : end;
    bool atEnd = i >= s.size();
    if (operand.Empty()) {
      if (atEnd) return;
      throw FatalError(ErrorCode::kSyntax);
    }
    split.operandCount = k + 1;
    if (atEnd) return;
  }
  throw FatalError(ErrorCode::kTooManyOperands);
}

// Operands with blanks or quotes, or a list longer than a block: a call
// of its own, so that the common case saves fewer registers.
[[gnu::noinline]] void CutOperandsAnyhow(std::string_view s, std::size_t start, SplitStatement& split) {
  CutOperands(s, start, split,
              [&](std::size_t from, bool quoteAware) { return FindOperandEnd(s, from, quoteAware); });
}

}  // namespace

void ScanOperands(std::string_view s, SplitStatement& split) {
  std::size_t start = split.mnemonicEnd;
  if (start >= s.size()) return;
  // Most operand lists fit one block and hold no blank and no quote: the
  // commas found there cut them.
  if (s.size() - start <= kBlockBytes) {
    ByteBlock block = LoadBlock(s.data() + start);
    std::uint32_t inList = FirstBytes(s.size() - start);
    if ((MarkBits((block == ' ') | (block == '\'')) & inList) == 0) {
      std::uint32_t commas = MarkBits(block == ',') & inList;
      return CutOperands(s, start, split, [&](std::size_t from, bool) {
        std::uint32_t ahead = commas >> (from - start);
        return OperandExtent{ahead != 0 ? from + FirstBit(ahead) : s.size(), false};
      });
    }
  }
  CutOperandsAnyhow(s, start, split);
}

}  // namespace tevron
