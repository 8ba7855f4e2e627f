#include "source/cpu_definition.h"

#include <algorithm>
#include <optional>

#include "common/error.h"
#include "common/text.h"
#include "symbols/equ.h"

namespace tevron {
namespace {

bool IsCpuDeclaration(std::string_view line) { return StartsWith(line, "CPU"); }

bool IsBlankOrComment(std::string_view line) {
  std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos || line[first] == ';';
}

std::string DeclaredFileName(std::string_view line) {
  std::string name = FileNameBeforeComment(line.substr(3));
  if (name.empty()) throw FatalError(ErrorCode::kBadCpuDeclaration);
  return name;
}

void NoteDefinition(std::string_view line, const SymbolTable& equs, std::string_view fileName,
                    std::size_t lineNumber, CrossReference& references) {
  const SymbolEntry& entry = equs.EntryNumbered(equs.Count());
  references.AtLine(fileName, lineNumber);
  references.Define(SymbolKind::kDefinition, entry.Name(), EquSpelling(line), entry.value);
}

}  // namespace

std::string FindCpuDeclaration(SourceInput& source) {
  std::optional<SourceLocation> misplaced;
  std::string_view line;
  do {
    line = source.ReadLine().Text();
    if (!IsCpuDeclaration(line) && !IsBlankOrComment(line) && !misplaced) misplaced = source.Location();
  } while (!IsCpuDeclaration(line) && !source.Exhausted());
  if (!IsCpuDeclaration(line)) throw FatalError(ErrorCode::kNoCpuDeclaration);
  if (misplaced) {
    FatalError error(ErrorCode::kSyntax);
    error.AttachLocation(*misplaced);
    throw error;
  }
  source.NoteCpuDeclaration();
  return DeclaredFileName(line);
}

void LoadDefinitionFile(LineReader& file, SymbolTables& symbols, CrossReference* references,
                        std::string_view fileName) {
  std::size_t lineNumber = 0;
  std::string line;
  symbols.definitionEquCount = 0;
  try {
    std::string_view header;
    do {
      header = file.ReadLine();
      ++lineNumber;
    } while (header != "*" && !file.AtEnd());
    while (!file.AtEnd()) {
      // Definition lines are upper-cased whole, quotes or not.
      line = UpperAscii(file.ReadLine());
      std::replace(line.begin(), line.end(), '\t', ' ');
      ++lineNumber;
      if (ParseEquDeclaration(line, symbols.equs, ErrorCode::kBadDefinitionEqu, ErrorCode::kDuplicateDefinition)) {
        ++symbols.definitionEquCount;
        if (references != nullptr) NoteDefinition(line, symbols.equs, fileName, lineNumber, *references);
      }
    }
  } catch (FatalError& error) {
    error.AttachDefinitionLine(lineNumber);
    error.AttachSubject(line);
    throw;
  }
  if (symbols.definitionEquCount == 0) throw FatalError(ErrorCode::kNoDefinitions);
}

}  // namespace tevron
