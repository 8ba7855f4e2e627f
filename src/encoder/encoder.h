// The instruction encoder: one statement (no label, no comment, no blanks at
// either end) to its machine code. The code has the same size in both
// passes; in pass 1 a code address that names a label not yet met is
// filled with placeholders.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/code.h"
#include "encoder/operands.h"
#include "encoder/statement.h"

namespace tevron {

// The one field of an instruction whose bytes pass 2 may find otherwise
// (a code address that names no number or EQU yet, or any AJMP/ACALL
// target): where it stands in the code, and what settles it. Every other
// byte is the same in both passes, so pass 2 need only settle this field
// in pass 1's bytes.
class OpenField {
 public:
  void Set(Field kind, std::size_t at, std::uint8_t detail, std::string_view text);

  bool Empty() const { return kind_ == Field::kNone; }
  Field Kind() const { return kind_; }
  std::uint8_t At() const { return at_; }
  std::uint8_t Detail() const { return detail_; }  // as ResolveField takes it
  std::string_view Text() const { return {text_.data(), length_}; }

 private:
  Field kind_ = Field::kNone;
  std::uint8_t at_ = 0;
  std::uint8_t detail_ = 0;
  std::uint8_t length_ = 0;
  std::array<char, kMaxWordLength> text_;
};

// Fills `code` with the statement's bytes or raises its error. At least
// kReadBehind bytes behind the statement must be readable. With `open`,
// an instruction whose bytes are not final because of one field only
// describes that field there; otherwise `open` is left as it was.
void EncodeStatement(std::string_view statement, const EncodeContext& context, Code& code,
                     OpenField* open = nullptr);

// For the warnings: true for a mnemonic or a data directive (DB, DW, DD).
bool IsMnemonicOrData(std::string_view word);

// Which operand (1 to 3) of a mnemonic is a relative jump's target; 0 for
// a mnemonic without one.
int RelativeTargetOperand(std::string_view mnemonic);

// Pass 2: the statement's bytes, from those pass 1 gave it and its open
// field settled; raises the field's error as encoding it again would.
// Inline where pass 2 settles every statement that is not final.
inline void SettleOpenField(const OpenField& open, std::span<const std::uint8_t> passOneBytes,
                            const EncodeContext& context, Code& code) {
  FieldBytes field = ResolveField(open.Kind(), open.Text(), open.Detail(), context);
  code.Clear();
  // The bytes before the field, the field's, and those after it.
  std::size_t at = open.At();
  for (std::size_t k = 0; k < at; ++k) code.Append(passOneBytes[k]);
  for (std::uint8_t k = 0; k < field.count; ++k) code.Append(field.bytes[k]);
  for (std::size_t k = at + field.count; k < passOneBytes.size(); ++k) code.Append(passOneBytes[k]);
}

// Every mnemonic the encoder knows, for an editor's completion.
std::vector<std::string_view> MnemonicNames();

}  // namespace tevron
