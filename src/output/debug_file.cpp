#include "output/debug_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/hex.h"

namespace tevron {
namespace {

struct Function {
  std::string name;
  std::uint32_t start;
  std::uint32_t end;   // the last byte
  std::uint32_t file;  // where the label stands: its module
};

std::string Hex(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return digits;
}

std::string Hex4(std::uint32_t value) {
  char digits[4];
  PutHex(digits, value, 4);
  return {digits, 4};
}

// The last byte of code in [start, limit), or start when there is none.
std::uint32_t LastByteBelow(const std::vector<CodeLine>& lines, std::uint32_t start, std::uint32_t limit) {
  std::uint32_t last = start;
  for (const CodeLine& line : lines) {
    std::uint32_t end = std::uint32_t{line.address} + line.size - 1;
    if (line.address >= start && line.address < limit) last = std::max(last, end);
  }
  return last;
}

// The labels by address, each up to the next label further up; in front
// of them, the code below the first label.
std::vector<Function> FunctionsOf(const CrossReference& references) {
  std::vector<Function> functions;
  for (const CrossReferencedName& name : references.Names()) {
    if (name.kind == SymbolKind::kLabel) {
      functions.push_back({std::string(name.name), name.value, 0, name.definition.file});
    }
  }
  std::stable_sort(functions.begin(), functions.end(),
                   [](const Function& a, const Function& b) { return a.start < b.start; });
  const std::vector<CodeLine>& lines = references.CodeLines();
  std::uint32_t firstLabel = functions.empty() ? 0x10000 : functions.front().start;
  if (!lines.empty() && lines.front().address < firstLabel) {
    const CodeLine& first = lines.front();
    functions.insert(functions.begin(), {"_" + Hex4(first.address), first.address, 0, first.place.file});
  }
  for (std::size_t k = 0; k < functions.size(); ++k) {
    std::uint32_t limit = 0x10000;
    for (std::size_t next = k + 1; next < functions.size(); ++next) {
      if (functions[next].start > functions[k].start) {
        limit = functions[next].start;
        break;
      }
    }
    // Start and end both 0 would read as a function without an address.
    functions[k].end = std::max<std::uint32_t>(LastByteBelow(lines, functions[k].start, limit),
                                               functions[k].start == 0 ? 1 : 0);
  }
  return functions;
}

std::string FunctionRecords(const Function& function) {
  std::string symbol = "G$" + function.name + "$0$0";
  return "F:" + symbol + "({2}DF,SV:S),C,0,0,0,0,0\n" + "S:" + symbol + "({2}DF,SV:S),C,0,0\n" + "L:" + symbol + ":" +
         Hex(function.start) + "\n" + "L:X" + symbol + ":" + Hex(function.end) + "\n";
}

}  // namespace

std::string ModuleName(std::string_view path) {
  std::size_t separator = path.find_last_of("/\\");
  std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  return std::string(name.substr(0, name.find('.')));
}

// Function records belong to the module named last before them, so each
// file's records follow its module record.
void WriteDebugFile(OutputFile& file, const CrossReference& references) {
  std::vector<Function> functions = FunctionsOf(references);
  const std::vector<CodeLine>& lines = references.CodeLines();
  for (std::uint32_t source = 0; source < references.Files().size(); ++source) {
    std::string records;
    for (const Function& function : functions) {
      if (function.file == source) records += FunctionRecords(function);
    }
    std::string module = ModuleName(references.Files()[source]);
    for (const CodeLine& line : lines) {
      if (line.place.file != source) continue;
      records += "L:A$" + module + "$" + std::to_string(line.place.line) + ":" + Hex(line.address) + "\n";
    }
    if (!records.empty()) file.Write("M:" + module + "\n" + records);
  }
  file.Close();
}

void WriteDebugImage(HexWriter& image, const CrossReference& references, std::span<const std::uint8_t> code) {
  std::uint32_t next = 0;
  for (const CodeLine& line : references.CodeLines()) {
    // A gap starts a record at the new address, as an ORG does.
    if (line.address != next) image.NoteOrg();
    image.Statements(line.address, code.subspan(line.address, line.size), line.size);
    next = std::uint32_t{line.address} + line.size;
  }
  image.End();
  image.Finish();
}

}  // namespace tevron
