// Cutting a statement into its mnemonic and up to three operands.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tevron {

inline constexpr std::size_t kMaxWordLength = 20;  // mnemonics and operands

struct SplitStatement {
  std::string mnemonic;
  std::array<std::string, 3> operands;
  int operandCount = 0;
  std::size_t mnemonicEnd = 0;  // position (from 1) of the character that ended the mnemonic
};

// The mnemonic ends at the first character of code 32 or less.
SplitStatement ScanMnemonic(std::string_view statement);

// Operands are separated by commas, and blanks inside them vanish; only the
// second operand keeps blanks and commas that stand between quotes. An
// empty operand between commas is error 16, a fourth operand error 17.
void ScanOperands(std::string_view statement, SplitStatement& split);

}  // namespace tevron
