// Number syntax. ParseNumber serves instruction operands and DB and DW
// items; EQU values and ORG operands have looser suffix rules of their own
// but share the two conversions below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>


namespace tevron {

// Decimal, or hexadecimal after a "$": optional leading blanks, an optional
// sign, the digits, nothing after them. Decimal stops at 2147483647,
// hexadecimal at eight significant digits (the upper half stands for the
// negative numbers of the same bit pattern).
std::optional<std::int32_t> ConvertInteger(std::string_view text);

// Up to nine decimal digits and nothing else, as most numbers are: what
// every step of every number syntax would leave to the decimal one, whose
// range they cannot pass. Nothing for any other text. Inline, as it is
// tried first on every number.
inline std::optional<std::int32_t> FewDecimalDigits(std::string_view text) {
  if (text.empty() || text.size() > 9 || text.back() < '0' || text.back() > '9') return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// What ConvertInteger gives for "$" and `digits`, read where they stand.
std::optional<std::int32_t> HexDigitsNumber(std::string_view digits);

// Binary digits, weighted from the right in 16 bits: digits 16 or more
// places from the end add nothing but must still be 0 or 1. Empty text is 0.
std::optional<std::int32_t> ParseBinaryDigits(std::string_view text);

// 1 shifted left n times within 16 bits.
std::uint16_t PowerOfTwo(std::uint8_t n);

// The hexadecimal step of every number syntax: the first H goes and a "$"
// is put in front, so that ConvertInteger reads the digits as hexadecimal.
// Written to `out`, which has room for one character more than the text.
std::string_view HexCandidate(std::string_view text, char* out);

// ParseNumber for a text that may be a number by its first character.
std::optional<std::int32_t> ParseNumberSteps(std::string_view text);

// Character constants of one or two characters, a trailing H or B, "$",
// decimal; tried in that order, each step on the text as the steps before
// left it. A text that begins with a letter is a number only by the
// hexadecimal step, as every later step needs a digit, a sign, a blank or
// a "$" first: that test is inline, as half the texts asked are names.
inline std::optional<std::int32_t> ParseNumber(std::string_view text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && text.back() != 'H') return std::nullopt;
  return ParseNumberSteps(text);
}

// For a warning: how ParseNumber reads `text` otherwise than it looks (a
// "$" number that loses its B, digits before a B that are no binary
// digits, binary digits beyond the sixteenth from the right), in Polish;
// empty when it reads as it looks or is no number at all.
std::string NumberReadOtherwise(std::string_view text);

}  // namespace tevron
