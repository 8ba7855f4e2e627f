#include "output/debug_file.h"

#include <algorithm>
#include <bit>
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

// One record built where the file buffers it: a program at the limits has
// tens of thousands of them.
class Record {
 public:
  Record(OutputFile& file, std::size_t most) : file_(file), out_(file.Room(most + 1)) {}

  Record& operator<<(std::string_view text) {
    std::memcpy(out_, text.data(), text.size());
    out_ += text.size();
    return *this;
  }
  Record& Number(std::uint32_t value) {
    out_ = std::to_chars(out_, out_ + 10, value).ptr;
    return *this;
  }
  // Upper-case digits without leading zeros.
  Record& Hex(std::uint32_t value) {
    int digits = std::max(1, static_cast<int>(std::bit_width(value) + 3) / 4);
    out_ = PutHex(out_, value, digits);
    return *this;
  }
  // Ends the record and keeps it.
  void End() {
    *out_++ = '\n';
    file_.Keep(out_);
  }

 private:
  OutputFile& file_;
  char* out_;
};

// "L:A$MODULE$LINE:ADDR"; a prefix longer than a source line is cut there.
void WriteLineRecord(OutputFile& file, std::string_view prefix, const CodeLine& line) {
  prefix = prefix.substr(0, kMaxLineLength);
  Record record(file, prefix.size() + 16);
  (record << prefix).Number(line.place.line) << ":";
  record.Hex(line.address).End();
}

void WriteFunction(OutputFile& file, const Function& function) {
  std::size_t most = function.name.size() + 48;
  auto record = [&](std::string_view kind) {
    Record started(file, most);
    started << kind << "G$" << function.name << "$0$0";
    return started;
  };
  (record("F:") << "({2}DF,SV:S),C,0,0,0,0,0").End();
  (record("S:") << "({2}DF,SV:S),C,0,0").End();
  (record("L:") << ":").Hex(function.start).End();
  (record("L:X") << ":").Hex(function.end).End();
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
  for (std::uint32_t source = 0; source < hasRecords.size(); ++source) {
    if (!hasRecords[source]) continue;
    std::string module = ModuleName(references.Files()[source]);
    file.Write("M:");
    file.Write(module);
    file.Write("\n");
    for (const Function& function : functions) {
      if (function.file == source) WriteFunction(file, function);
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
