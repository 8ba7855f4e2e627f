/*
 * Sorts source lines by searching their text, and carries out the steps that move the location
 * counter or switch input to an included file. CutLabelField shortens the caller's line, and
 * OpenIncludeFile works on that remainder. Failures end in a FatalError.
 */
#include "passes/line_kinds.h"

#include "common/error.h"
#include "common/text.h"
#include "source/file_finder.h"
#include "symbols/org.h"

namespace tevron {

bool IsEndLine(const std::string& line) {
  return Contains(line, " END") && StartsWith(TrimLeadingBlanks(line), "END");
}

bool IsOrgLine(const std::string& line) { return Contains(line, " ORG "); }

bool IsEquLine(const std::string& line) { return Contains(line, " EQU "); }

std::string CutLabelField(std::string& line) {
  if (line.empty() || line[0] == ' ') return {};
  std::size_t end = line.find_first_of(": ");
  std::string name = CutTo(line.substr(0, end), kSymbolNameLength);
  // "LOOP: NOP" gives LOOP and leaves " NOP"; without a separator the whole line is the name and
  // nothing remains.
  line.erase(0, end == std::string::npos ? std::string::npos : end + 1);
  return name;
}

std::string StatementText(std::string line) {
  StripComment(line);
  return TrimBlanks(line);
}

void MoveToOrg(const std::string& line, PassContext& context) {
  std::uint16_t address = ParseOrgOperand(line, context.symbols.equs);
  // An ORG to the current address passes; a lower one is an error.
  if (address < context.pass.locationCounter) throw FatalError(ErrorCode::kBadOrg);
  context.pass.locationCounter = address;
}

bool OpenIncludeFile(const std::string& rest, PassContext& context) {
  SourceInput& source = context.source;
  // Cuts the comment, then blanks and quotes: " 'A.INC' ; x" becomes A.INC.
  std::string name = rest.substr(0, rest.find(';'));
  name = RemoveAll(RemoveAll(name, ' '), '\'');
  source.includeFileName = name;
  std::optional<std::string> path = FindNamedFile(context.host, name);
  std::unique_ptr<InputStream> stream = path ? context.host.OpenForReading(*path) : nullptr;
  if (!stream) throw FatalError(ErrorCode::kIncludeNotFound);
  NoteInputPath(source, *path);
  source.include.emplace(std::move(stream), ErrorCode::kIncludeNotFound);
  source.includeLineNumber = 0;
  // An empty file is dropped at once, so reading stays with the main source.
  if (source.include->AtEnd()) {
    source.include.reset();
    return false;
  }
  source.includeActive = true;
  // The driver counts this line on the included file's counter from now on.
  ++source.mainLineNumber;
  return true;
}

void AdvanceLocation(std::size_t size, PassState& pass) {
  pass.locationCounter += static_cast<std::int32_t>(size);
  // Exactly 65536 passes: the last byte then sits at 65535.
  if (pass.locationCounter > kCodeMemorySize) throw FatalError(ErrorCode::kCodeTooLarge);
}

}  // namespace tevron
