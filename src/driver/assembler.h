// One run of the assembler, from the banner to the exit code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/diagnostic.h"
#include "common/host.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// With a front end's sink, the run also finds its warnings (whether or not
// the command line asks for /W) and hands every diagnostic to the sink as
// it is found: the warnings during pass 1, the error as the run ends. What
// the run writes to the host stays as the command line asks.
int RunAssembler(Host& host, DiagnosticSink* frontEnd = nullptr);

// The same run for a front end that shows its result beside the source
// (the language server), with what the run leaves behind: its tables and
// the files it read. The host's arguments name the source; the diagnostics
// go to `frontEnd`. The cross-reference is kept only when asked for: it
// costs the run time that diagnostics alone do not need.
struct SourceCheck {
  int exitCode = 0;
  std::size_t cpuLine = 0;                     // the CPU line, 0 when none was found
  std::string definitionPath;                  // the definition file read, empty when none
  std::vector<std::string> inputPaths;         // every file the run read
  std::unique_ptr<SymbolTables> symbols;       // as far as the run filled them
  std::unique_ptr<CrossReference> references;  // where names are defined and used, when asked for
};
SourceCheck CheckSource(Host& host, DiagnosticSink& frontEnd, bool withReferences = false);

// The elapsed time between two clock readings in seconds, rounded to one
// decimal; a run across midnight is counted on into the next day.
std::string ElapsedText(const TimeOfDay& start, const TimeOfDay& end);

}  // namespace tevron
