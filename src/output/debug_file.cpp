#include "output/debug_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "common/hex.h"
#include "common/text.h"

namespace tevron {
namespace {

struct Function {
  std::string_view name;  // the cross-reference's, or the writer's for the code below the first label
  std::uint32_t start;
  std::uint32_t end;   // the last byte
  std::uint32_t file;  // where the label stands: its module
};

std::string Hex4(std::uint32_t value) {
  char digits[4];
  PutHex(digits, value, 4);
  return {digits, 4};
}

// A name holding a character that ends a field of the records ("$" the
// name, ":" the symbol, "(" and "," the type) would be read as another
// record: such a label is left out.
bool FitsRecords(std::string_view name) { return name.find_first_of("$:(),") == std::string_view::npos; }

// The labels by address, each up to the last byte of code below the next
// label further up; in front of them, the code below the first label.
std::vector<Function> FunctionsOf(const CrossReference& references, std::string& firstName) {
  std::vector<Function> functions;
  references.ForEachDefinition([&](SymbolKind kind, std::string_view name, std::uint16_t value, SourcePlace place) {
    if (kind == SymbolKind::kLabel && FitsRecords(name)) functions.push_back({name, value, value, place.file});
  });
  // Pass 1 defines labels in address order; only a label at 65536, which
  // reads as 0, comes out of it.
  auto byAddress = [](const Function& a, const Function& b) { return a.start < b.start; };
  if (!std::is_sorted(functions.begin(), functions.end(), byAddress)) {
    std::stable_sort(functions.begin(), functions.end(), byAddress);
  }
  const std::vector<CodeLine>& lines = references.CodeLines();
  std::uint32_t firstLabel = functions.empty() ? 0x10000 : functions.front().start;
  if (!lines.empty() && lines.front().address < firstLabel) {
    const CodeLine& first = lines.front();
    firstName = "_" + Hex4(first.address);
    functions.insert(functions.begin(), {firstName, first.address, first.address, first.place.file});
  }
  // Where each function's lines stop: the next label further up.
  std::vector<std::uint32_t> limits(functions.size(), 0x10000);
  for (std::size_t k = functions.size(); k-- > 1;) {
    bool further = functions[k].start > functions[k - 1].start;
    limits[k - 1] = further ? functions[k].start : limits[k];
  }
  // The lines come in address order, as pass 1 met them.
  std::size_t line = 0;
  for (std::size_t k = 0; k < functions.size(); ++k) {
    Function& function = functions[k];
    while (line < lines.size() && lines[line].address < function.start) ++line;
    for (std::size_t scan = line; scan < lines.size() && lines[scan].address < limits[k]; ++scan) {
      function.end = std::max<std::uint32_t>(function.end, std::uint32_t{lines[scan].address} + lines[scan].size - 1);
    }
    // Start and end both 0 would read as a function without an address.
    if (function.end == 0) function.end = 1;
  }
  return functions;
}

// Writes records through one buffer: a program at the limits has tens of
// thousands of them.
class RecordText {
 public:
  explicit RecordText(OutputFile& file) : file_(file) {}

  RecordText& operator<<(std::string_view text) {
    text_.append(text);
    return *this;
  }
  RecordText& Hex(std::uint32_t value) { return Number(value, 16); }
  // Ends the record and hands it on.
  void End() {
    text_ += '\n';
    file_.Write(text_);
    text_.clear();
  }

 private:
  RecordText& Number(std::uint32_t value, int base) {
    char digits[8];
    char* end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    for (char* c = digits; c != end; ++c) *c = UpperAscii(*c);
    text_.append(digits, end);
    return *this;
  }

  OutputFile& file_;
  std::string text_;
};

// "L:A$MODULE$LINE:ADDR": tens of thousands of them, each made in one
// buffer on the stack.
void WriteLineRecord(OutputFile& file, std::string_view prefix, const CodeLine& line) {
  char record[kMaxLineLength + 32];
  std::size_t length = std::min(prefix.size(), kMaxLineLength);
  std::memcpy(record, prefix.data(), length);
  char* out = std::to_chars(record + length, record + sizeof record, line.place.line).ptr;
  *out++ = ':';
  char digits[4];
  PutHex(digits, line.address, 4);
  std::size_t zeros = 0;
  while (zeros < 3 && digits[zeros] == '0') ++zeros;
  for (std::size_t k = zeros; k < 4; ++k) *out++ = digits[k];
  *out++ = '\n';
  file.Write({record, static_cast<std::size_t>(out - record)});
}

void WriteFunction(RecordText& out, const Function& function) {
  std::string symbol = "G$" + std::string(function.name) + "$0$0";
  (out << "F:" << symbol << "({2}DF,SV:S),C,0,0,0,0,0").End();
  (out << "S:" << symbol << "({2}DF,SV:S),C,0,0").End();
  (out << "L:" << symbol << ":").Hex(function.start).End();
  (out << "L:X" << symbol << ":").Hex(function.end).End();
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
  std::string firstName;
  std::vector<Function> functions = FunctionsOf(references, firstName);
  const std::vector<CodeLine>& lines = references.CodeLines();
  std::vector<bool> hasRecords(references.Files().size(), false);
  for (const Function& function : functions) hasRecords[function.file] = true;
  for (const CodeLine& line : lines) hasRecords[line.place.file] = true;
  RecordText out(file);
  for (std::uint32_t source = 0; source < hasRecords.size(); ++source) {
    if (!hasRecords[source]) continue;
    std::string module = ModuleName(references.Files()[source]);
    (out << "M:" << module).End();
    for (const Function& function : functions) {
      if (function.file == source) WriteFunction(out, function);
    }
    std::string prefix = "L:A$" + module + "$";
    for (const CodeLine& line : lines) {
      if (line.place.file == source) WriteLineRecord(file, prefix, line);
    }
  }
  file.Close();
}

// The lines' bytes in runs without a gap, each handed over whole; a gap
// starts a record at the new address, as an ORG does.
void WriteDebugImage(HexWriter& image, const CrossReference& references, std::span<const std::uint8_t> code) {
  const std::vector<CodeLine>& lines = references.CodeLines();
  std::uint32_t next = 0;
  for (std::size_t first = 0; first < lines.size();) {
    std::uint32_t start = lines[first].address;
    std::uint32_t end = start + lines[first].size;
    std::size_t last = first + 1;
    for (; last < lines.size() && lines[last].address == end; ++last) end += lines[last].size;
    if (start != next) image.NoteOrg();
    image.Statements(static_cast<std::int32_t>(start), code.subspan(start, end - start), lines[first].size);
    next = end;
    first = last;
  }
  image.End();
  image.Finish();
}

}  // namespace tevron
