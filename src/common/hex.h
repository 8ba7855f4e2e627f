// Upper-case hexadecimal digits with leading zeros, as every output of the
// assembler writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The two digits of every byte, side by side: one load writes a byte.
inline constexpr auto kHexPairs = [] {
  std::array<char, 512> pairs{};
  for (std::size_t b = 0; b < 256; ++b) {
    pairs[2 * b] = kHexDigits[b >> 4];
    pairs[2 * b + 1] = kHexDigits[b & 0xF];
  }
  return pairs;
}();

// Writes the byte's two digits at `out` and gives the position after them.
inline char* PutHexByte(char* out, std::uint8_t byte) {
  std::memcpy(out, &kHexPairs[2 * std::size_t{byte}], 2);
  return out + 2;
}

// Writes the word's four digits at `out` and gives the position after them.
inline char* PutHexWord(char* out, std::uint16_t word) {
  return PutHexByte(PutHexByte(out, static_cast<std::uint8_t>(word >> 8)), static_cast<std::uint8_t>(word));
}

std::string Hex2(std::uint32_t value);  // low 8 bits, 2 digits

// The value of one hexadecimal digit (either case), or nothing. Inline, so
// that number parsing tests the digit in registers.
inline std::optional<int> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// The byte of a two-digit pair such as "3F", or nothing when either
// character is not a hexadecimal digit.
std::optional<std::uint8_t> HexPairValue(std::string_view pair);

}  // namespace tevron
