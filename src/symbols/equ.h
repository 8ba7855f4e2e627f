// EQU declarations, from the source and from the CPU definition file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// Takes a whole line. A line without the letters EQU anywhere is no
// declaration: none, nothing happens. Otherwise the line's name and value
// are appended to the EQU table and the result is the word that declares
// the name, as written (up to the first blank); a malformed line
// raises `syntaxError`, a name already declared `duplicateError`. With
// `references`, an EQU its value names is noted as used.
std::optional<std::string_view> ParseEquDeclaration(std::string_view line, SymbolTable& equs, ErrorCode syntaxError,
                                                    ErrorCode duplicateError, CrossReference* references = nullptr);

// The declared word without its first ":", written to `room`.
std::string_view SpellingWithoutColon(std::string_view word, std::string& room);

// The name of an EQU as written: its declared word without its first ":",
// in the word itself (the EQU's entry is then the word cut to ten
// characters) or, when a ":" is dropped, in `room`. Inline, as
// pass 1 asks it of every EQU: mostly the word's few characters hold no
// ":" and nothing is called.
inline std::string_view EquSpelling(std::string_view word, std::string& room) {
  for (char c : word) {
    if (c == ':') return SpellingWithoutColon(word, room);
  }
  return word;
}

// The CPU definition file's lines after its header, as the source layer
// reads them.
class DefinitionLines {
 public:
  virtual ~DefinitionLines() = default;
  // The next line, upper-cased whole and with TABs made blanks; none at the
  // file's end.
  virtual std::optional<std::string_view> Next() = 0;
  // The number of the line last read, counted from the file's first line.
  virtual std::size_t LineNumber() const = 0;
};

// Declares every EQU line of the definition file. A file that declares
// nothing is error 7. An error names the file's line and the line itself.
// With `references`, every name is noted as defined at its line of the file
// `fileName`.
void LoadDefinitions(DefinitionLines& lines, SymbolTables& symbols, CrossReference* references = nullptr,
                     std::string_view fileName = {});

}  // namespace tevron
