#include "encoder/statement.h"

#include "common/error.h"

namespace tevron {
namespace {

void AppendCut(std::string& word, char c) {
  if (word.size() < kMaxWordLength) word.push_back(c);
}

// Scans one operand from position i (the separator before it) on. Leaves i
// at the comma that ends the operand or at the last character.
std::string ScanOperand(std::string_view s, std::size_t& i, bool quoteAware) {
  std::string operand;
  bool inQuotes = false;
  do {
    ++i;
    char c = s[i - 1];
    if (quoteAware && c == '\'') inQuotes = !inQuotes;
    if (inQuotes || (c != ' ' && c != ',')) AppendCut(operand, c);
    if (c == ',' && !inQuotes) break;
  } while (i < s.size());
  return operand;
}

}  // namespace

SplitStatement ScanMnemonic(std::string_view s) {
  SplitStatement split;
  // Positions count from 1, as i walks over the characters.
  std::size_t i = 0;
  do {
    ++i;
    unsigned char c = static_cast<unsigned char>(s[i - 1]);
    if (c <= 32) break;
    AppendCut(split.mnemonic, static_cast<char>(c));
  } while (i < s.size());
  split.mnemonicEnd = i;
  return split;
}

void ScanOperands(std::string_view s, SplitStatement& split) {
  std::size_t i = split.mnemonicEnd;
  if (i >= s.size()) return;

  for (int k = 0; k < 3; ++k) {
    std::string operand = ScanOperand(s, i, k == 1);
    bool atEnd = i >= s.size();
    if (operand.empty()) {
      if (atEnd) return;
      throw FatalError(ErrorCode::kSyntax);
    }
    split.operands[static_cast<std::size_t>(k)] = std::move(operand);
    split.operandCount = k + 1;
    if (atEnd) return;
  }
  throw FatalError(ErrorCode::kTooManyOperands);
}

}  // namespace tevron
