#include "source/cpu_definition.h"

#include <optional>

#include "common/error.h"
#include "common/text.h"
#include "symbols/equ.h"

namespace tevron {
namespace {

bool IsCpuDeclaration(const std::string& line) { return StartsWith(line, "CPU"); }

bool IsBlankOrComment(const std::string& line) {
  std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos || line[first] == ';';
}

struct MisplacedLine {
  std::uint16_t number;
  std::string raw;
};

std::string DeclaredFileName(const std::string& line) {
  std::string name = FileNameBeforeComment(std::string_view(line).substr(3));
  if (name.empty()) throw FatalError(ErrorCode::kBadCpuDeclaration);
  return name;
}

}  // namespace

std::string FindCpuDeclaration(SourceInput& source) {
  std::optional<MisplacedLine> misplaced;
  std::string line;
  do {
    line = ReadSourceLine(source);
    ++source.mainLineNumber;
    if (!IsCpuDeclaration(line) && !IsBlankOrComment(line) && !misplaced) {
      misplaced = MisplacedLine{source.mainLineNumber, source.rawLine};
    }
  } while (!IsCpuDeclaration(line) && !source.main->AtEnd());
  if (!IsCpuDeclaration(line)) throw FatalError(ErrorCode::kNoCpuDeclaration);
  if (misplaced) {
    // Report the misplaced line as pass 1 reports a line: the counter holds
    // the number of the line before it.
    source.mainLineNumber = static_cast<std::uint16_t>(misplaced->number - 1);
    source.rawLine = misplaced->raw;
    throw FatalError(ErrorCode::kSyntax);
  }
  source.cpuDeclarationLine = source.mainLinesRead;
  return DeclaredFileName(line);
}

void LoadDefinitionFile(LineReader& file, SymbolTables& symbols, std::uint16_t& definitionLineNumber) {
  definitionLineNumber = 0;
  symbols.definitionEquCount = 0;
  std::string line;
  do {
    line = file.ReadLine();
    ++definitionLineNumber;
  } while (line != "*" && !file.AtEnd());
  while (!file.AtEnd()) {
    // Definition lines are upper-cased whole, quotes or not.
    line = UpperAscii(file.ReadLine());
    for (char& c : line) {
      if (c == '\t') c = ' ';
    }
    ++definitionLineNumber;
    if (ParseEquDeclaration(line, symbols.equs, ErrorCode::kBadDefinitionEqu, ErrorCode::kDuplicateDefinition)) {
      ++symbols.definitionEquCount;
    }
  }
  if (symbols.definitionEquCount == 0) throw FatalError(ErrorCode::kNoDefinitions);
}

}  // namespace tevron
