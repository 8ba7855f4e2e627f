#include "symbols/loose_value.h"

#include "common/text.h"
#include "symbols/numbers.h"

namespace tevron {

std::optional<std::int32_t> ResolveLooseValue(std::string text, const SymbolTable& equs,
                                              CharacterConstant characterConstant) {
  if (characterConstant == CharacterConstant::kAccepted && text.size() == 3 && text[0] == '\'' &&
      text[2] == '\'') {
    return static_cast<unsigned char>(text[1]);
  }
  if (Contains(text, "H")) {
    text = HexCandidate(text);
    if (auto value = ConvertInteger(text)) return value;
  }
  if (Contains(text, "B")) {
    text = RemoveFirst(text, 'B');
    if (auto value = ParseBinaryDigits(text)) return value;
  }
  if (auto value = ConvertInteger(text)) return value;
  if (auto value = equs.Find(text)) return *value;
  return std::nullopt;
}

}  // namespace tevron
