#include "encoder/statement.h"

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

void ScanMnemonic(std::string_view s, SplitStatement& split) {
  std::size_t end = 0;
  while (end < s.size() && static_cast<unsigned char>(s[end]) > 32) ++end;
  split.mnemonic.View(s.substr(0, end));
  // Positions count from 1: the character that ended the mnemonic is passed.
  split.mnemonicEnd = end < s.size() ? end + 1 : end;
}

void ScanOperands(std::string_view s, SplitStatement& split) {
  std::size_t i = split.mnemonicEnd;
  if (i >= s.size()) return;

  for (int k = 0; k < 3; ++k) {
    Token& operand = split.operands[static_cast<std::size_t>(k)];
    bool quoteAware = k == 1;
    auto [end, blanks] = FindOperandEnd(s, i, quoteAware);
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

}  // namespace tevron
