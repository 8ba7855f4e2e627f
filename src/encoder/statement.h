// Cutting a statement into its mnemonic and up to three operands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/byte_masks.h"

namespace tevron {

inline constexpr std::size_t kMaxWordLength = 20;  // mnemonics and operands

// A mnemonic or an operand: characters after the 20th are dropped. Most
// operands hold no blank and are kept as a view of the statement; one with
// blanks to drop is copied without them, as far as the 20 characters given
// out.
class Token {
 public:
  // `text` as it stands in the statement.
  void View(std::string_view text) { view_ = text.substr(0, kMaxWordLength); }
  // `text` without its blanks; with `keepQuoted`, blanks between quotes stay.
  void Compact(std::string_view text, bool keepQuoted);

  std::string_view View() const { return view_; }
  bool Empty() const { return view_.empty(); }

 private:
  // Cut to the characters given out once, rather than at every read.
  std::string_view view_;
  std::array<char, kMaxWordLength> compacted_;
};

struct SplitStatement {
  Token mnemonic;
  std::array<Token, 3> operands;
  int operandCount = 0;
  std::size_t mnemonicEnd = 0;  // position (from 1) of the character that ended the mnemonic
};

// Both read the statement in whole blocks of sixteen: kReadBehind bytes
// behind it must be readable, as the line scanner leaves them.

// The mnemonic ends at the first character of code 32 or less. Inline:
// every statement is cut so, and the call would cost more than the search.
inline void ScanMnemonic(std::string_view s, SplitStatement& split) {
  std::size_t end = FindInBlocks(s.data(), 0, s.size(), [](ByteBlock b) { return b <= ' '; });
  split.mnemonic.View(s.substr(0, end));
  // Positions count from 1: the character that ended the mnemonic is passed.
  split.mnemonicEnd = end < s.size() ? end + 1 : end;
}

// Operands are separated by commas, and blanks inside them vanish; only the
// second operand keeps blanks and commas that stand between quotes. An
// empty operand between commas is error 16, a fourth operand error 17.
void ScanOperands(std::string_view statement, SplitStatement& split);

}  // namespace tevron
