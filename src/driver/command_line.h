// The program's arguments: up to three output options and the source file,
// in any order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/host.h"
#include "driver/diagnostic_format.h"

namespace tevron {

struct Options {
  bool hexWanted = false;
  bool binWanted = false;
  bool listingWanted = false;
  bool symbolsWanted = false;  // the symbol table with its cross-reference
  bool debugWanted = false;    // the simulator's image and debug file
  bool dependWanted = false;   // make's dependencies
  bool warningsWanted = false;  // /W
  DiagnosticFormat diagnostics = DiagnosticFormat::kConsole;  // --diagnostics=gnu|json
  bool quiet = false;  // no banner, progress lines or summary on standard output
  std::string inputFileName;  // the last file-name argument, whole; empty when none
  std::string hexFileName;
  std::string binFileName;
  std::string listingFileName;
  std::string symbolFileName;
  // The simulator reads an image only under a lower-case ".ihx" or ".hex"
  // and the debug file beside it under the same base name.
  std::string debugImageName;
  std::string debugFileName;
  std::string dependFileName;
};

// What one argument asks for. Anything that is not an option word is a
// file name (or, starting with "/", an unknown option).
enum class ArgumentKind { kUsage, kVersion, kHex, kBin, kListing, kSymbols, kDebug, kDepend, kWarnings, kGnuDiagnostics, kJsonDiagnostics,
                          kQuiet, kFileName };
ArgumentKind KindOf(const std::string& argument);

// True when any argument, wherever it stands, asks for a quiet run: the
// banner, printed before the arguments are read, depends on it.
bool AsksForQuiet(const std::vector<std::string>& arguments);

// The output files' base name: after the last "/", "\" or ":", up to the
// first ".", at most 8 characters.
std::string BaseName(const std::string& argument);

// What the arguments ask for: a run with its options, or an end of the
// program here with its exit code (after the usage text, --version, an
// unknown option, a file that does not exist). The usage text and
// --version are what the user asked for and show in a quiet run too.
struct CommandLine {
  std::optional<Options> options;  // empty when the run ends here
  int exitCode = 0;
};
CommandLine ParseCommandLine(Host& host, const std::vector<std::string>& arguments);

}  // namespace tevron
