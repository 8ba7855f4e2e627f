#include "symbols/equ.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/text.h"
#include "symbols/loose_value.h"

namespace tevron {
namespace {

constexpr std::size_t kMaxValueLength = 10;

// The declared word runs from column 1 to the first blank. Reaching the
// letters EQU first means there is no name before them.
std::optional<std::string_view> DeclaredWord(std::string_view line, std::size_t equAt) {
  std::size_t end = std::min(line.find(' '), line.size());
  if (equAt < end) return std::nullopt;
  return line.substr(0, end);
}

// The name is the word's first 10 characters without their first ":",
// written to `out` when there is one to drop.
std::string_view DeclaredName(std::string_view word, char* out) {
  std::string_view name = word.substr(0, std::min(word.size(), kSymbolNameLength));
  // Mostly there is no ":" to drop, and the name stays where it stands.
  if (name.find(':') == std::string_view::npos) return name;
  return RemoveFirstInto(name, ':', out);
}

// The value runs from the first character after EQU and its blanks to the
// next blank; 10 characters of it count. Its few characters are walked
// rather than searched with calls.
std::string_view ValueText(std::string_view line, std::size_t equAt) {
  std::size_t start = equAt + 3;
  while (start < line.size() && line[start] == ' ') ++start;
  std::size_t end = start;
  while (end < line.size() && line[end] != ' ' && end - start < kMaxValueLength) ++end;
  return line.substr(start, end - start);
}

void NoteDefinition(std::string_view word, std::string_view fileName, std::size_t lineNumber,
                    CrossReference& references) {
  references.AtLine(fileName, lineNumber);
  std::string room;
  std::string_view spelling = EquSpelling(word, room);
  references.Define(SymbolKind::kDefinition, spelling, spelling.data() == word.data());
}

}  // namespace

std::optional<std::string_view> ParseEquDeclaration(std::string_view line, SymbolTable& equs, ErrorCode syntaxError,
                                                    ErrorCode duplicateError, CrossReference* references) {
  std::size_t equAt = line.find("EQU");
  if (equAt == std::string_view::npos) return std::nullopt;
  std::optional<std::string_view> word = DeclaredWord(line, equAt);
  if (!word) throw FatalError(syntaxError);
  char nameBuffer[kSymbolNameLength];
  // The name has at most 10 characters: one key both looks it up and stores it.
  NameKey key = NameKey::Cut(DeclaredName(*word, nameBuffer));
  SymbolTable::Place place = equs.Locate(key);
  if (place.Number() != 0) {
    std::string room;
    throw FatalError(duplicateError).AttachSubject(std::string(EquSpelling(*word, room)));
  }
  auto valueText = ValueText(line, equAt);
  std::optional<std::int32_t> value = ResolveLooseValue(valueText, equs, CharacterConstant::kAccepted, references);
  if (!value) throw FatalError(syntaxError).AttachSubject(std::string(valueText));
  // The value names EQUs only to read them: the place still holds.
  equs.AppendAt(place, key, static_cast<std::uint16_t>(*value));
  return word;
}

std::string_view SpellingWithoutColon(std::string_view word, std::string& room) {
  room.resize(word.size());
  return RemoveFirstInto(word, ':', room.data());
}

void LoadDefinitions(DefinitionLines& lines, SymbolTables& symbols, CrossReference* references,
                     std::string_view fileName) {
  std::string line;
  symbols.definitionEquCount = 0;
  try {
    for (std::optional<std::string_view> next; (next = lines.Next());) {
      line.assign(*next);
      std::optional<std::string_view> word =
          ParseEquDeclaration(line, symbols.equs, ErrorCode::kBadDefinitionEqu, ErrorCode::kDuplicateDefinition);
      if (word) {
        ++symbols.definitionEquCount;
        if (references != nullptr) NoteDefinition(*word, fileName, lines.LineNumber(), *references);
      }
    }
  } catch (FatalError& error) {
    error.AttachDefinitionLine(lines.LineNumber(), line);
    throw;
  }
  if (symbols.definitionEquCount == 0) throw FatalError(ErrorCode::kNoDefinitions);
}

}  // namespace tevron
