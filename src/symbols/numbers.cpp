#include "symbols/numbers.h"

#include <array>
#include <string>

#include "common/text.h"

namespace tevron {

namespace {

constexpr std::uint8_t kNoDigit = 0xFF;

// Every character's value as a hexadecimal digit (either case), kNoDigit
// for the others: one load a digit rather than three range tests.
constexpr auto kHexDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(kNoDigit);
  for (std::uint8_t k = 0; k < 10; ++k) values['0' + k] = k;
  for (std::uint8_t k = 0; k < 6; ++k) {
    values['A' + k] = static_cast<std::uint8_t>(10 + k);
    values['a' + k] = static_cast<std::uint8_t>(10 + k);
  }
  return values;
}();

// The digits after a "$": at least one, each hexadecimal, within 32 bits.
std::optional<std::uint32_t> HexDigitsValue(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    std::uint8_t digit = kHexDigitValues[static_cast<unsigned char>(c)];
    if (digit == kNoDigit) return std::nullopt;
    if (value >> 28 != 0) return std::nullopt;  // a 1 bit would be shifted out
    value = (value << 4) | digit;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ConvertInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
    if (i == text.size()) return std::nullopt;
  }
  std::uint32_t value = 0;
  if (text[i] == '$') {
    std::optional<std::uint32_t> digits = HexDigitsValue(text.substr(i + 1));
    if (!digits) return std::nullopt;
    value = *digits;
  } else {
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (c < '0' || c > '9') return std::nullopt;
      std::uint64_t next = std::uint64_t{value} * 10 + static_cast<std::uint32_t>(c - '0');
      if (next > 2147483647u) return std::nullopt;
      value = static_cast<std::uint32_t>(next);
    }
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> HexDigitsNumber(std::string_view digits) {
  std::optional<std::uint32_t> value = HexDigitsValue(digits);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::uint16_t PowerOfTwo(std::uint8_t n) { return n >= 16 ? 0 : static_cast<std::uint16_t>(1u << n); }

std::optional<std::int32_t> ParseBinaryDigits(std::string_view text) {
  std::int32_t value = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[text.size() - 1 - i];
    if (c == '1') {
      value = (value + PowerOfTwo(static_cast<std::uint8_t>(i > 255 ? 255 : i))) & 0xFFFF;
    } else if (c != '0') {
      return std::nullopt;
    }
  }
  return value;
}

namespace {

bool IsQuote(char c) { return c == '\''; }

// A suffix letter takes its step only as the first such letter, standing
// last, after at least one other character.
bool EndsWithOnly(std::string_view text, char suffix) {
  if (text.size() < 2 || text.back() != suffix) return false;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == suffix) return false;
  }
  return true;
}

}  // namespace

std::string_view HexCandidate(std::string_view text, char* out) {
  out[0] = '$';
  return {out, RemoveFirstInto(text, 'H', out + 1).size() + 1};
}

namespace {

// Character constants, then the steps on a text that is neither decimal
// digits alone nor hexadecimal digits with their H, whose room for the
// hexadecimal candidate would weigh on those.
[[gnu::noinline]] std::optional<std::int32_t> ParseRareNumber(std::string_view t) {
  if (t.size() == 3 && IsQuote(t[0]) && IsQuote(t[2])) {
    return static_cast<unsigned char>(t[1]);
  }
  if (t.size() == 4 && IsQuote(t[0]) && IsQuote(t[3])) {
    auto pair = static_cast<std::uint16_t>(static_cast<unsigned char>(t[1]) * 256 + static_cast<unsigned char>(t[2]));
    return static_cast<std::int16_t>(pair);
  }
  // Each step works on the text as the steps before left it: after the
  // hexadecimal step it is the candidate with its "$", which the later
  // steps still see (so 12345678BH falls back to 12345678 hexadecimal).
  // The H step's digits were tried already: they are no number.
  char candidate[kMaxLineLength + 1];
  if (EndsWithOnly(t, 'H') && t.size() <= kMaxLineLength) t = HexCandidate(t, candidate);
  if (EndsWithOnly(t, 'B')) {
    t.remove_suffix(1);
    if (auto number = ParseBinaryDigits(t)) return number;
  }
  return ConvertInteger(t);
}

}  // namespace

std::optional<std::int32_t> ParseNumberSteps(std::string_view t) {
  if (auto decimal = FewDecimalDigits(t)) return decimal;
  // Neither character constant ends in H. With the H as the only one, the
  // hexadecimal candidate is "$" and everything before it: its value is
  // that of the digits, and digits that are all hexadecimal hold no other
  // H. Only where they are no number do the later steps need the candidate.
  if (t.size() >= 2 && t.back() == 'H' && t.size() <= kMaxLineLength) {
    if (auto digits = HexDigitsValue(t.substr(0, t.size() - 1))) return static_cast<std::int32_t>(*digits);
  }
  return ParseRareNumber(t);
}

std::string NumberReadOtherwise(std::string_view text) {
  // Only a number written with a B and without an H can be read otherwise:
  // the cheap test first, as most numbers have neither.
  if (!EndsWithOnly(text, 'B') || text.find('H') != std::string_view::npos) return {};
  std::optional<std::int32_t> value = ParseNumber(text);
  if (!value) return {};
  std::string_view digits = text.substr(0, text.size() - 1);
  std::string written(text);
  std::string read = std::to_string(*value);
  if (digits.find('$') != std::string_view::npos) {
    std::string hex(text.substr(text.find('$') + 1));
    if (hex[0] > '9') hex = "0" + hex;
    return written + " to dwojkowe " + read + " (B na koncu), a nie szesnastkowe; szesnastkowo pisz " + hex + "H";
  }
  if (!ParseBinaryDigits(digits)) {
    return written + " to dziesietne " + read + " (B pominiete): liczba dwojkowa ma tylko cyfry 0 i 1";
  }
  std::size_t firstOne = digits.find('1');
  if (firstOne != std::string_view::npos && digits.size() - firstOne > 16) {
    return written + " ma wiecej niz 16 cyfr dwojkowych: liczy sie 16 ostatnich, wartosc " + read;
  }
  return {};
}

}  // namespace tevron
