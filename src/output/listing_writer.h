// The listing: every source line read in pass 2, behind its line number,
// with the address and code it produced; the source text is the line
// exactly as read. Every entry starts with Prefix and ends with one of the
// other calls.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "output/output_file.h"

namespace tevron {

// The two lines that end a successful run, on the console and in the
// listing alike.
std::array<std::string, 2> SuccessSummary(std::string_view inputFileName, std::uint32_t codeBytes,
                                          std::string_view elapsed);

class ListingWriter {
 public:
  ListingWriter(Host& host, std::string name) : file_(host, std::move(name)) {}

  // The line number, right-aligned in 5 columns (wider only for a number
  // of six digits or more), then 2 blanks.
  void Prefix(std::size_t lineNumber);

  // An empty line, or an INCLUDE of an empty file: the prefix alone.
  void EndEntry();
  // A comment in column 1, or the CPU declaration: no address.
  void WithoutAddress(std::string_view raw);
  // ORG (the new address) or EQU (the constant's value).
  void WithValue(std::uint32_t value, std::string_view raw);
  // A line with nothing to assemble: the current address.
  void AddressOnly(std::int32_t address, std::string_view raw);
  // A statement, or END with no code; more than 4 bytes go over several lines.
  void Code(std::int32_t address, std::span<const std::uint8_t> bytes, std::string_view raw);

  // Entering and leaving an included file.
  void IncludeBanner(std::string_view includeFileName);
  void ReturnBanner(std::string_view inputFileName);

  // The two summary lines; closes the file.
  void Summary(std::string_view inputFileName, std::uint32_t codeBytes, std::string_view elapsed);

 private:
  class Entry;

  void Line(std::string_view text);

  OutputFile file_;
};

}  // namespace tevron
