#include "encoder/statement.h"

#include "common/error.h"

namespace tevron {
namespace {

// Scans one operand into `operand` from position i (the character after
// the separator before it) on. Leaves i behind the comma that ends the
// operand, or at the end.
void ScanOperand(std::string_view s, std::size_t& i, bool quoteAware, Token& operand) {
  bool inQuotes = false;
  while (i < s.size()) {
    char c = s[i++];
    if (quoteAware && c == '\'') inQuotes = !inQuotes;
    if (!inQuotes && c == ',') return;
    if (inQuotes || c != ' ') operand.Append(c);
  }
}

}  // namespace

void ScanMnemonic(std::string_view s, SplitStatement& split) {
  // Positions count from 1, as i walks over the characters.
  std::size_t i = 0;
  while (i < s.size()) {
    ++i;
    unsigned char c = static_cast<unsigned char>(s[i - 1]);
    if (c <= 32) break;
    split.mnemonic.Append(static_cast<char>(c));
  }
  split.mnemonicEnd = i;
}

void ScanOperands(std::string_view s, SplitStatement& split) {
  std::size_t i = split.mnemonicEnd;
  if (i >= s.size()) return;

  for (int k = 0; k < 3; ++k) {
    Token& operand = split.operands[static_cast<std::size_t>(k)];
    ScanOperand(s, i, k == 1, operand);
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
