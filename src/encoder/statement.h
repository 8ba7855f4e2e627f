// Cutting a statement into its mnemonic and up to three operands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tevron {

inline constexpr std::size_t kMaxWordLength = 20;  // mnemonics and operands

// A mnemonic or an operand: characters after the 20th are dropped. The
// buffer holds a whole statement, so that appending needs no test; only the
// first 20 characters are given out.
class Token {
 public:
  void Append(char c) { data_[size_++] = c; }
  std::string_view View() const { return {data_.data(), size_ < kMaxWordLength ? size_ : kMaxWordLength}; }
  bool Empty() const { return size_ == 0; }

 private:
  std::array<char, 256> data_;
  std::size_t size_ = 0;
};

struct SplitStatement {
  Token mnemonic;
  std::array<Token, 3> operands;
  int operandCount = 0;
  std::size_t mnemonicEnd = 0;  // position (from 1) of the character that ended the mnemonic
};

// The mnemonic ends at the first character of code 32 or less.
void ScanMnemonic(std::string_view statement, SplitStatement& split);

// Operands are separated by commas, and blanks inside them vanish; only the
// second operand keeps blanks and commas that stand between quotes. An
// empty operand between commas is error 16, a fourth operand error 17.
void ScanOperands(std::string_view statement, SplitStatement& split);

}  // namespace tevron
