// The CPU declaration at the top of the main source, and the definition
// file it names, whose EQU lines give the chip's register and bit names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "source/line_reader.h"
#include "source/source_input.h"
#include "symbols/equ.h"

namespace tevron {

// Reads the main source up to and including the line that begins with CPU
// and gives the file name written after it (blanks and quotes dropped, the
// comment cut off). No such line is error 4, no name error 5; a statement
// above the declaration is error 16, since pass 1 would never see it.
std::string FindCpuDeclaration(SourceInput& source);

// The definition file's lines after its header, which runs up to the line
// "*"; each upper-cased whole, quotes or not, with TABs made blanks.
class DefinitionFile final : public DefinitionLines {
 public:
  explicit DefinitionFile(LineReader& file) : file_(file) {}

  std::optional<std::string_view> Next() override;
  std::size_t LineNumber() const override { return lineNumber_; }

 private:
  void SkipHeader();

  LineReader& file_;
  std::string line_;
  std::size_t lineNumber_ = 0;
  bool headerSkipped_ = false;
};

}  // namespace tevron
