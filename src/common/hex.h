// Upper-case hexadecimal digits with leading zeros, as every output of the
// assembler writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tevron {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes the low 4 * count bits of `value` as `count` digits at `out` and
// gives the position after them.
inline char* PutHex(char* out, std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
  return out + count;
}

std::string Hex2(std::uint32_t value);  // low 8 bits, 2 digits

// The value of one hexadecimal digit (either case), or nothing.
std::optional<int> HexDigitValue(char c);

// The byte of a two-digit pair such as "3F", or nothing when either
// character is not a hexadecimal digit.
std::optional<std::uint8_t> HexPairValue(std::string_view pair);

}  // namespace tevron
