// The program's arguments: up to three output options and the source file,
// in any order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/host.h"

namespace tevron {

struct Options {
  bool hexWanted = false;
  bool binWanted = false;
  bool listingWanted = false;
  std::string inputFileName;  // the last file-name argument, whole; empty when none
  std::string hexFileName;
  std::string binFileName;
  std::string listingFileName;
};

// What one argument asks for. Anything that is not an option word is a
// file name (or, starting with "/", an unknown option).
enum class ArgumentKind { kUsage, kVersion, kHex, kBin, kListing, kFileName };
ArgumentKind KindOf(const std::string& argument);

// The output files' base name: after the last "/", "\" or ":", up to the
// first ".", at most 8 characters.
std::string BaseName(const std::string& argument);

// Gives the options, or the exit code when the arguments end the run here
// (the usage text, --version, an unknown option, a file that does not
// exist).
std::optional<Options> ParseCommandLine(Host& host, const std::vector<std::string>& arguments, int& exitCode);

}  // namespace tevron
