/*
 * Reads source lines until one starts with CPU and takes a file name from it; separately, hands
 * out a definition file's lines in normalised form once its header is passed.
 */
#include "source/cpu_definition.h"

#include <algorithm>
#include <optional>

#include "common/error.h"
#include "common/text.h"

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

}  // namespace

std::string FindCpuDeclaration(SourceInput& source) {
  std::optional<SourceLocation> misplaced;
  std::string_view line;
  do {
    line = source.ReadLine().Text();
    if (!IsCpuDeclaration(line) && !IsBlankOrComment(line) && !misplaced) misplaced = source.Location();
  } while (!IsCpuDeclaration(line) && !source.Exhausted());
  // Tested before the misplaced statement, so a source without any declaration gets this error
  // even when statements were met on the way.
  if (!IsCpuDeclaration(line)) throw FatalError(ErrorCode::kNoCpuDeclaration);
  if (misplaced) {
    FatalError error(ErrorCode::kSyntax);
    error.AttachLocation(*misplaced);
    throw error;
  }
  source.NoteCpuDeclaration();
  return DeclaredFileName(line);
}

void DefinitionFile::SkipHeader() {
  std::string_view header;
  do {
    header = file_.ReadLine();
    ++lineNumber_;
  } while (header != "*" && !file_.AtEnd());
}

// The first call skips the header, whose lines count too; without a "*" line that uses up the file
// and gives nothing. The view points into line_, which the next call overwrites.
std::optional<std::string_view> DefinitionFile::Next() {
  if (!headerSkipped_) {
    SkipHeader();
    headerSkipped_ = true;
  }
  if (file_.AtEnd()) return std::nullopt;
  line_ = UpperAscii(file_.ReadLine());
  std::replace(line_.begin(), line_.end(), '\t', ' ');
  ++lineNumber_;
  return line_;
}

}  // namespace tevron
