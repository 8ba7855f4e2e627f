#include "symbols/loose_value.h"

#include <algorithm>

#include "common/text.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

// Where `c` first stands, else the text's size: a value of a few
// characters is searched without a call.
std::size_t FirstAt(std::string_view text, char c) {
  return static_cast<std::size_t>(std::find(text.begin(), text.end(), c) - text.begin());
}

}  // namespace

std::optional<std::int32_t> ResolveLooseValue(std::string_view text, const SymbolTable& equs,
                                              CharacterConstant characterConstant, CrossReference* references) {
  if (characterConstant == CharacterConstant::kAccepted && text.size() == 3 && text[0] == '\'' &&
      text[2] == '\'') {
    return static_cast<unsigned char>(text[1]);
  }
  if (auto decimal = FewDecimalDigits(text)) return decimal;
  // The steps rewrite the text here; the hexadecimal one adds a character.
  text = text.substr(0, kMaxLineLength);
  char rewritten[kMaxLineLength + 1];
  if (std::size_t h = FirstAt(text, 'H'); h != text.size()) {
    // An H that stands last leaves "$" and the digits before it, which are
    // read where they stand; only where they are no number do the later
    // steps need the rewritten text.
    if (h + 1 == text.size()) {
      if (auto value = HexDigitsNumber(text.substr(0, h))) return value;
    }
    text = HexCandidate(text, rewritten);
    if (auto value = ConvertInteger(text)) return value;
  }
  if (std::size_t b = FirstAt(text, 'B'); b != text.size()) {
    // A B that stands last goes by cutting the text short.
    text = b + 1 == text.size() ? text.substr(0, b) : RemoveFirstInto(text, 'B', rewritten);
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
