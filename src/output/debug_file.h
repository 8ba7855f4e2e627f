// The debug file (/G) in the CDB form that the s51 simulator and the sdcdb
// debugger read, beside the code image they load (NAME.ihx).
//
// One module per source file, named as the file up to its first "."
// (sdcdb looks for its text as MODULE.asm); one line record per source
// line that makes code; a function per label, from the label up to the
// last byte before the next label further up, which is how s51 learns the
// label and where sdcdb finds the line a stop is in. Code below the first
// label gets a function of its own, "_" and its address, since a stop
// outside every function ends sdcdb. EQUs have no type in this language
// (a byte, an address, a bit), so they are left out: every record that
// would name one claims a type. A label whose name holds a character
// that separates the records' fields is left out too. LF line ends and a final newline: sdcdb
// reads nothing from CR LF lines.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/hex_writer.h"
#include "output/output_file.h"
#include "symbols/cross_reference.h"

namespace tevron {

// The module a source file's records belong to.
std::string ModuleName(std::string_view path);

// What the debug file is made from besides the lines: the functions, each
// up to its last byte, found from the labels and the code's runs, and
// which files have lines. The lines themselves are read once, as the
// records are written: a program at the limits has tens of thousands.
class DebugLayout {
 public:
  struct Function {
    // The label table's, or the layout's for the code below the first
    // label: at most 16 characters, and 16 bytes readable from its start.
    std::string_view name;
    std::uint32_t start;
    std::uint32_t end;   // the last byte
    std::uint32_t file;  // where the label stands: its module
  };

  explicit DebugLayout(const CrossReference& references);
  // The functions name the layout's own text.
  DebugLayout(const DebugLayout&) = delete;
  DebugLayout& operator=(const DebugLayout&) = delete;

  // By address; in front, the code below the first label.
  std::span<const Function> Functions() const { return functions_; }
  // Whether the file has lines that make code.
  bool HasLines(std::size_t file) const { return hasLines_[file]; }

 private:
  void AddLabels(const CrossReference& references);
  void AddCodeBelowLabels(const CrossReference& references);
  void EndFunctions(const CrossReference& references);

  std::unique_ptr<Function[]> slots_;  // the code below the first label's, then the labels'
  std::span<Function> functions_;      // those taken
  std::vector<bool> hasLines_;
  bool sharedStarts_ = false;  // whether two labels may share an address
  std::array<char, 16> firstName_{};  // "_" and the address of the code below the first label
};

// Writes the whole file and closes it.
void WriteDebugFile(OutputFile& file, const CrossReference& references, const DebugLayout& layout);

// The code image of every line that makes code, as Intel-HEX records; ends
// the file.
void WriteDebugImage(HexWriter& image, const CrossReference& references, std::span<const std::uint8_t> code);

}  // namespace tevron
