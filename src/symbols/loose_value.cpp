#include "symbols/loose_value.h"

#include "common/text.h"
#include "symbols/numbers.h"

namespace tevron {

std::optional<std::int32_t> ResolveLooseValue(std::string_view text, const SymbolTable& equs,
                                              CharacterConstant characterConstant, CrossReference* references) {
  if (characterConstant == CharacterConstant::kAccepted && text.size() == 3 && text[0] == '\'' &&
      text[2] == '\'') {
    return static_cast<unsigned char>(text[1]);
  }
  // The steps rewrite the text here; the hexadecimal one adds a character.
  text = text.substr(0, kMaxLineLength);
  char rewritten[kMaxLineLength + 1];
  if (text.find('H') != std::string_view::npos) {
    text = HexCandidate(text, rewritten);
    if (auto value = ConvertInteger(text)) return value;
  }
  if (text.find('B') != std::string_view::npos) {
    text = RemoveFirstInto(text, 'B', rewritten);
    if (auto value = ParseBinaryDigits(text)) return value;
  }
  if (auto value = ConvertInteger(text)) return value;
  NameKey key = NameKey::Exact(text);
  std::size_t equ = equs.NumberOf(key);
  if (equ == 0) return std::nullopt;
  if (references != nullptr) references->Use(key, text, NameRule::kEqu, equ);
  return equs.ValueNumbered(equ);
}

}  // namespace tevron
