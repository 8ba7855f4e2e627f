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
  auto value = equs.Find(NameKey::Exact(text));
  if (!value) return std::nullopt;
  // Found as it stands, the text is the name in full.
  if (references != nullptr) references->Use(text, NameRule::kEqu);
  return *value;
}

}  // namespace tevron
