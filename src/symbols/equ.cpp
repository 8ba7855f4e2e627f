#include "symbols/equ.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/text.h"
#include "symbols/loose_value.h"

namespace tevron {
namespace {

constexpr std::size_t kMaxValueLength = 10;

// The name runs from column 1 to the first blank; it keeps its first 10
// characters without their first ":". Reaching the letters EQU first means
// there is no name before them. Written to `out`.
std::optional<std::string_view> DeclaredName(std::string_view line, std::size_t equAt, char* out) {
  std::size_t end = 0;
  for (; end < line.size() && line[end] != ' '; ++end) {
    if (end == equAt) return std::nullopt;
  }
  std::string_view name = line.substr(0, std::min(end, kSymbolNameLength));
  // Mostly there is no ":" to drop, and the name stays where it stands.
  if (name.find(':') == std::string_view::npos) return name;
  return RemoveFirstInto(name, ':', out);
}

std::string_view ValueText(std::string_view line, std::size_t equAt) {
  std::size_t start = line.find_first_not_of(' ', equAt + 3);
  if (start == std::string_view::npos) return {};
  std::size_t end = line.find(' ', start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)
      .substr(0, kMaxValueLength);
}

void NoteDefinition(std::string_view line, std::string_view fileName, std::size_t lineNumber,
                    CrossReference& references) {
  references.AtLine(fileName, lineNumber);
  references.Define(SymbolKind::kDefinition, EquSpelling(line));
}

}  // namespace

bool ParseEquDeclaration(std::string_view line, SymbolTable& equs, ErrorCode syntaxError,
                         ErrorCode duplicateError, CrossReference* references) {
  std::size_t equAt = line.find("EQU");
  if (equAt == std::string_view::npos) return false;
  char nameBuffer[kSymbolNameLength];
  std::optional<std::string_view> name = DeclaredName(line, equAt, nameBuffer);
  if (!name) throw FatalError(syntaxError);
  // The name has at most 10 characters: one key both looks it up and stores it.
  NameKey key = NameKey::Cut(*name);
  if (equs.Find(key)) throw FatalError(duplicateError).AttachSubject(EquSpelling(line));
  auto valueText = ValueText(line, equAt);
  std::optional<std::int32_t> value = ResolveLooseValue(valueText, equs, CharacterConstant::kAccepted, references);
  if (!value) throw FatalError(syntaxError).AttachSubject(std::string(valueText));
  equs.Append(key, static_cast<std::uint16_t>(*value));
  return true;
}

std::string EquSpelling(std::string_view line) {
  std::string word(line.substr(0, line.find(' ')));
  std::size_t colon = word.find(':');
  if (colon != std::string::npos) word.erase(colon, 1);
  return word;
}

void LoadDefinitions(DefinitionLines& lines, SymbolTables& symbols, CrossReference* references,
                     std::string_view fileName) {
  std::string line;
  symbols.definitionEquCount = 0;
  try {
    for (std::optional<std::string_view> next; (next = lines.Next());) {
      line.assign(*next);
      if (ParseEquDeclaration(line, symbols.equs, ErrorCode::kBadDefinitionEqu, ErrorCode::kDuplicateDefinition)) {
        ++symbols.definitionEquCount;
        if (references != nullptr) NoteDefinition(line, fileName, lines.LineNumber(), *references);
      }
    }
  } catch (FatalError& error) {
    error.AttachDefinitionLine(lines.LineNumber(), line);
    throw;
  }
  if (symbols.definitionEquCount == 0) throw FatalError(ErrorCode::kNoDefinitions);
}

}  // namespace tevron
