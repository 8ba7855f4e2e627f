// Where source lines come from: the main source, and at most one included
// file while it is open, with the line counters that messages and the
// listing show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/line_reader.h"

namespace tevron {

struct SourceInput {
  std::string inputFileName;  // as given on the command line
  std::optional<LineReader> main;
  std::optional<LineReader> include;
  bool includeActive = false;
  std::string includeFileName;  // as cleaned from the INCLUDE statement
  std::uint16_t mainLineNumber = 0;
  std::uint16_t includeLineNumber = 0;
  // Main-source lines read since the file was opened; unlike the 16-bit
  // counter it never wraps, so pass 2 can tell the CPU declaration's line.
  std::size_t mainLinesRead = 0;
  std::size_t cpuDeclarationLine = 0;
  std::string definitionFileName;
  std::uint16_t definitionLineNumber = 0;
  std::string rawLine;  // the last line exactly as read
  // Every file the run reads: no output may replace one of them.
  std::vector<std::string> inputPaths;
};

// Upper-cases a to z outside single quotes and turns every TAB into a blank.
std::string NormaliseLine(std::string_view raw);

// Removes everything from the first ";" that stands outside quotes.
void StripComment(std::string& line);

// The next line, from the included file while one is open, normalised;
// keeps the line as read in rawLine.
std::string ReadSourceLine(SourceInput& source);

// Notes a file the run reads, once.
void NoteInputPath(SourceInput& source, const std::string& path);

// True when the line source of the pass has no further line: an included
// file still open is read to its end first.
bool PassSourceExhausted(SourceInput& source);

}  // namespace tevron
