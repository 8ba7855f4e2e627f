// Small text operations on source lines. Lines are byte strings: only the
// ASCII letters a to z change case, every other byte stays as it is.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tevron {

// The longest line, name or file name the assembler keeps; longer text is cut.
inline constexpr std::size_t kMaxLineLength = 255;

// The hot loops over a line read it sixteen bytes at a time, in whole
// blocks even where the text ends (common/byte_masks.h): every buffer that
// holds a line, or a statement cut from one, for them has this much room
// behind the text. What stands there is read and never used.
inline constexpr std::size_t kReadBehind = 16;

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
std::string UpperAscii(std::string_view text);

// The text without every occurrence of the character.
std::string RemoveAll(std::string_view text, char c);

// Writes the text without its first occurrence of the character (all of it
// if absent) to `out`, which may be where the text stands, and gives it.
std::string_view RemoveFirstInto(std::string_view text, char c, char* out);

// The text before its first ';', quotes or not.
std::string CutAtSemicolon(std::string_view text);

// The file name written on a CPU or INCLUDE line behind its keyword: the
// text before the first ';' (quotes do not protect it) without its blanks
// and single quotes. Quoting only keeps the case of the letters.
std::string FileNameBeforeComment(std::string_view text);

// The first `limit` characters of the text.
std::string CutTo(std::string_view text, std::size_t limit);

bool StartsWith(std::string_view text, std::string_view prefix);

// The first `count` (at most 8) characters at `at` as a little-endian word
// with zeros above them, from a few loads that stay within the characters:
// a short name packed to hash and compare it as one number. Inline, as it
// runs for every name and mnemonic looked up (a loop over the characters
// costs 1.2 % more instructions at the limits).
inline std::uint64_t LittleWord(const char* at, std::size_t count) {
  auto byte = [at](std::size_t k) { return std::uint64_t{static_cast<unsigned char>(at[k])}; };
  if constexpr (std::endian::native != std::endian::little) {
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < count; ++k) word |= byte(k) << (8 * k);
    return word;
  }
  if (count >= 4) {
    // Two words of four that overlap where count is under 8.
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + count - 4, sizeof high);
    return low | (std::uint64_t{high} << (8 * (count - 4)));
  }
  if (count == 0) return 0;
  return byte(0) | byte(count / 2) << (8 * (count / 2)) | byte(count - 1) << (8 * (count - 1));
}

// Copies the text to `at` and gives the position after it.
inline char* PutText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The same for a text mostly of at most 16 characters (a name, a module,
// a record's prefix), in two copies of a fixed size that overlap, which
// read nothing beyond the text.
inline char* PutShortText(char* at, std::string_view text) {
  const char* from = text.data();
  std::size_t size = text.size();
  if (size > 16) return PutText(at, text);
  if (size >= 8) {
    std::memcpy(at, from, 8);
    std::memcpy(at + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(at, from, 4);
    std::memcpy(at + size - 4, from + size - 4, 4);
  } else if (size != 0) {
    at[0] = from[0];
    at[size / 2] = from[size / 2];
    at[size - 1] = from[size - 1];
  }
  return at + size;
}

}  // namespace tevron
