#include "source/source_input.h"

#include <algorithm>

#include "common/text.h"

namespace tevron {

std::string NormaliseLine(std::string_view raw) {
  std::string line(raw);
  bool inQuotes = false;
  for (char& c : line) {
    if (c == '\'') {
      inQuotes = !inQuotes;
    } else if (c == '\t') {
      c = ' ';
    } else if (!inQuotes) {
      c = UpperAscii(c);
    }
  }
  return line;
}

void StripComment(std::string& line) {
  bool inQuotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\'') inQuotes = !inQuotes;
    if (line[i] == ';' && !inQuotes) {
      line.erase(i);
      return;
    }
  }
}

std::string ReadSourceLine(SourceInput& source) {
  if (source.includeActive) {
    source.rawLine = source.include->ReadLine();
  } else {
    source.rawLine = source.main->ReadLine();
    ++source.mainLinesRead;
  }
  return NormaliseLine(source.rawLine);
}

void NoteInputPath(SourceInput& source, const std::string& path) {
  if (std::find(source.inputPaths.begin(), source.inputPaths.end(), path) == source.inputPaths.end()) {
    source.inputPaths.push_back(path);
  }
}

bool PassSourceExhausted(SourceInput& source) { return !source.includeActive && source.main->AtEnd(); }

}  // namespace tevron
