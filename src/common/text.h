// Small text operations on source lines. Lines are byte strings: only the
// ASCII letters a to z change case, every other byte stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace tevron {

// The longest line, name or file name the assembler keeps; longer text is cut.
inline constexpr std::size_t kMaxLineLength = 255;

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


}  // namespace tevron
