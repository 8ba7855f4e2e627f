/*
 * Cuts, filters and compares source text; RemoveFirstInto writes to the caller's buffer, while the
 * functions that return strings build copies.
 */
#include "common/text.h"

namespace tevron {

std::string UpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperAscii(c);
  return result;
}

std::string RemoveAll(std::string_view text, char c) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    if (ch != c) result.push_back(ch);
  }
  return result;
}

std::string_view RemoveFirstInto(std::string_view text, char c, char* out) {
  // When the character is absent, this is npos, which no index equals, so the loop copies
  // everything.
  std::size_t at = text.find(c);
  std::size_t size = 0;
  // Front to back: where `out` is the text itself, no character is written
  // before it has been read.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != at) out[size++] = text[i];
  }
  return {out, size};
}

std::string CutAtSemicolon(std::string_view text) { return std::string(text.substr(0, text.find(';'))); }

// For example, 'A B.INC' ;x becomes AB.INC: blanks go even inside quotes.
std::string FileNameBeforeComment(std::string_view text) {
  return RemoveAll(RemoveAll(CutAtSemicolon(text), ' '), '\'');
}

std::string CutTo(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }

// A text shorter than the prefix compares unequal, as substr stops at its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace tevron
