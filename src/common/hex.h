// Upper-case hexadecimal digits with leading zeros, as every output of the
// assembler writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tevron {

std::string Hex2(std::uint32_t value);  // low 8 bits, 2 digits
std::string Hex4(std::uint32_t value);  // low 16 bits, 4 digits
std::string Hex8(std::uint32_t value);  // 32 bits, 8 digits

// The value of one hexadecimal digit (either case), or nothing.
std::optional<int> HexDigitValue(char c);

// The byte of a two-digit pair such as "3F", or nothing when either
// character is not a hexadecimal digit.
std::optional<std::uint8_t> HexPairValue(std::string_view pair);

}  // namespace tevron
