/*
 * Turns a low byte into two hexadecimal digits and back, through the header's inline digit
 * functions.
 */
#include "common/hex.h"

namespace tevron {
namespace {

std::string HexDigits(std::uint32_t value, int count) {
  std::string text(static_cast<std::size_t>(count), '0');
  PutHex(text.data(), value, count);
  return text;
}

}  // namespace

std::string Hex2(std::uint32_t value) { return HexDigits(value & 0xFF, 2); }

std::optional<std::uint8_t> HexPairValue(std::string_view pair) {
  if (pair.size() != 2) return std::nullopt;
  auto high = HexDigitValue(pair[0]);
  auto low = HexDigitValue(pair[1]);
  if (!high || !low) return std::nullopt;
  // At most 15 * 16 + 15 = 255, so the cast loses nothing.
  return static_cast<std::uint8_t>(*high * 16 + *low);
}

}  // namespace tevron
