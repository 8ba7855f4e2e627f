#include "output/debug_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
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

// A name holding a character that ends a field of the records ("$" the
// name, ":" the symbol, "(" and "," the type) would be read as another
// record: such a label is left out.
constexpr auto kEndsField = [] {
  std::array<bool, 256> ends{};
  for (char c : std::string_view("$:(),")) ends[static_cast<unsigned char>(c)] = true;
  return ends;
}();

bool FitsRecords(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) { return kEndsField[static_cast<unsigned char>(c)]; });
}

// The labels by address, each up to the last byte of code below the next
// label further up; in front of them, the code below the first label.
std::vector<Function> FunctionsOf(const CrossReference& references, std::string& firstName) {
  std::vector<Function> functions;
  references.ForEachLabel([&](std::string_view name, std::uint16_t value, SourcePlace place) {
    if (FitsRecords(name)) functions.push_back({name, value, value, place.file});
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
    firstName = "_0000";
    PutHex(firstName.data() + 1, first.address, 4);
    functions.insert(functions.begin(), {firstName, first.address, first.address, first.place.file});
  }
  // The lines come in address order, as pass 1 met them: one walk over
  // them gives every function the lines from its label up to the next
  // label further up. Labels at one address share their lines, and so
  // their end.
  const CodeLine* line = lines.data();
  const CodeLine* lastLine = line + lines.size();
  for (std::size_t k = 0; k < functions.size();) {
    std::uint32_t start = functions[k].start;
    std::size_t further = k + 1;
    while (further < functions.size() && functions[further].start == start) ++further;
    std::uint32_t limit = further < functions.size() ? functions[further].start : 0x10000;
    while (line != lastLine && line->address < start) ++line;
    std::uint32_t end = start;
    for (; line != lastLine && line->address < limit; ++line) {
      end = std::max<std::uint32_t>(end, std::uint32_t{line->address} + line->size - 1);
    }
    // Start and end both 0 would read as a function without an address.
    if (end == 0) end = 1;
    for (; k < further; ++k) functions[k].end = end;
  }
  return functions;
}

// A line number's digits are copied in one move of this many bytes, which
// the record's room always has beyond them; what is copied past their end
// is written over by the record's next field or left beyond what is kept.
constexpr std::size_t kMove = 16;

// Room beyond a record's text for the moves of kMove bytes.
constexpr std::size_t kSlack = 2 * kMove;

// A fixed text, copied in moves of a known size.
template <std::size_t size>
char* Put(char* out, const char (&text)[size]) {
  std::memcpy(out, text, size - 1);
  return out + size - 1;
}


// Upper-case hexadecimal digits without leading zeros. An address's four
// digits are built side by side, a byte's two at a time, and copied from
// where its leading zeros end.
inline char* PutShortHex(char* out, std::uint32_t value) {
  if (value > 0xFFFF) [[unlikely]] {
    auto count = static_cast<int>(std::bit_width(value) + 3) / 4;
    return PutHex(out, value, count);
  }
  auto count = static_cast<std::size_t>(std::bit_width(value | 1) + 3) / 4;
  char digits[8] = {};  // four, and room for the copy of four from where the leading zeros end
  PutHexWord(digits, static_cast<std::uint16_t>(value));
  std::memcpy(out, digits + 4 - count, 4);
  return out + count;
}

// The decimal digits of a file's line numbers. A file's lines that make
// code come mostly one after another, so the digits of the last number are
// counted up to the next one rather than worked out again.
class LineDigits {
 public:
  LineDigits() { text_[kEnd - 1] = '0'; }

  // Writes the number's digits where kMove bytes may be written.
  char* Put(char* out, std::uint32_t number) {
    std::uint32_t step = number - number_;
    if (step - 1 < 9) {
      CountUp(step);
    } else if (step != 0) {
      Spell(number);
    }
    number_ = number;
    std::memcpy(out, text_.data() + first_, kMove);
    return out + (kEnd - first_);
  }

 private:
  static constexpr std::size_t kEnd = kMove;  // the digits end here, right-aligned

  void Spell(std::uint32_t number) {
    first_ = kEnd;
    do {
      text_[--first_] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
  }

  void CountUp(std::uint32_t step) {
    std::size_t at = kEnd - 1;
    auto last = static_cast<std::uint32_t>(text_[at] - '0') + step;
    if (last < 10) {
      text_[at] = static_cast<char>('0' + last);
      return;
    }
    text_[at] = static_cast<char>('0' + last - 10);
    // Carried into the digits further left: nines turn into zeros.
    while (at > first_ && text_[at - 1] == '9') text_[--at] = '0';
    if (at == first_) {
      text_[--first_] = '1';
    } else {
      ++text_[at - 1];
    }
  }

  std::array<char, kEnd + kMove> text_{};
  std::uint32_t number_ = 0;
  std::size_t first_ = kEnd - 1;  // where the digits start
};

// The hexadecimal digits of the addresses of a file's lines, without
// leading zeros. The lines come in address order, so the digits of an
// address's high byte mostly stay those of the last one.
class AddressDigits {
 public:
  // Writes the address's digits where 4 bytes may be written.
  char* Put(char* out, std::uint16_t address) {
    auto high = static_cast<std::uint8_t>(address >> 8);
    auto low = static_cast<std::uint8_t>(address);
    if (high != high_) {
      high_ = high;
      PutHexByte(digits_, high);
      highCount_ = high > 0xF ? 4 : high != 0 ? 3 : 0;
    }
    PutHexByte(digits_ + 2, low);
    std::size_t count = highCount_ != 0 ? highCount_ : low > 0xF ? 2 : 1;
    std::memcpy(out, digits_ + 4 - count, 4);
    return out + count;
  }

 private:
  char digits_[8] = {'0', '0', '0', '0'};  // all four, leading zeros too, and room for the copy
  std::uint8_t high_ = 0;
  std::size_t highCount_ = 0;  // how many digits when the high byte is not 0
};

// Records built where the file buffers them, in room taken a few
// kilobytes at a time: a program at the limits has tens of thousands of
// them, and asking the file for each would cost a good part of building it.
class Records {
 public:
  explicit Records(OutputFile& file) : file_(file) {}

  // Room for at most `size` bytes, where the last record kept ends.
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - out_) < size) TakeRoom(size);
    return out_;
  }
  void Keep(char* end) { out_ = end; }
  // Writes what is kept and closes the file.
  void Close() {
    if (out_ != nullptr) file_.Keep(out_);
    file_.Close();
  }

 private:
  static constexpr std::size_t kTaken = 4096;

  void TakeRoom(std::size_t size) {
    if (out_ != nullptr) file_.Keep(out_);
    size = std::max(size, kTaken);
    out_ = file_.Room(size);
    end_ = out_ + size;
  }

  OutputFile& file_;
  char* out_ = nullptr;
  char* end_ = nullptr;
};

void WriteModule(Records& records, std::string_view module) {
  char* out = Put(records.Room(module.size() + 3), "M:");
  out = PutText(out, module);
  *out++ = '\n';
  records.Keep(out);
}

// "L:A$MODULE$LINE:ADDR" for each line, after its prefix "L:A$MODULE$". The
// records are built a batch at a time in room taken for the whole batch.
void WriteLineRecords(Records& records, std::string_view prefix, LineDigits& digits, AddressDigits& addresses,
                      std::span<const CodeLine> lines) {
  constexpr std::size_t kBatch = 64;
  const std::size_t most = prefix.size() + kSlack + 8;
  for (std::size_t k = 0; k < lines.size();) {
    std::size_t batchEnd = std::min(lines.size(), k + kBatch);
    char* out = records.Room(most * (batchEnd - k));
    for (; k < batchEnd; ++k) {
      out = digits.Put(PutShortText(out, prefix), lines[k].place.line);
      *out++ = ':';
      out = addresses.Put(out, lines[k].address);
      *out++ = '\n';
    }
    records.Keep(out);
  }
}

// The function's four records in one go; the name is copied from the
// cross-reference once, and then from the first record.
void WriteFunction(Records& records, const Function& function) {
  std::size_t size = function.name.size();
  char* out = Put(records.Room(4 * (size + kSlack) + 96), "F:G$");
  std::string_view name(out, size);
  out = PutShortText(out, function.name);
  out = Put(out, "$0$0({2}DF,SV:S),C,0,0,0,0,0\nS:G$");
  out = PutShortText(out, name);
  out = Put(out, "$0$0({2}DF,SV:S),C,0,0\nL:G$");
  out = PutShortText(out, name);
  out = PutShortHex(Put(out, "$0$0:"), function.start);
  out = Put(out, "\nL:XG$");
  out = PutShortText(out, name);
  out = PutShortHex(Put(out, "$0$0:"), function.end);
  *out++ = '\n';
  records.Keep(out);
}

// A stretch of functions or lines of one file, [first, end).
struct Run {
  std::uint32_t first;
  std::uint32_t end;
};

// Each file's stretches, in order: functions and lines come in address
// order, and a file's mostly in one stretch.
template <typename Item, typename FileOf>
std::vector<std::vector<Run>> RunsByFile(std::size_t files, const std::vector<Item>& items, FileOf fileOf) {
  std::vector<std::vector<Run>> runs(files);
  const Item* begin = items.data();
  const Item* last = begin + items.size();
  for (const Item* first = begin; first != last;) {
    std::uint32_t file = fileOf(*first);
    const Item* end = first + 1;
    while (end != last && fileOf(*end) == file) ++end;
    runs[file].push_back({static_cast<std::uint32_t>(first - begin), static_cast<std::uint32_t>(end - begin)});
    first = end;
  }
  return runs;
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
  std::size_t files = references.Files().size();
  auto functionRuns = RunsByFile(files, functions, [](const Function& function) { return function.file; });
  auto lineRuns = RunsByFile(files, lines, [](const CodeLine& line) { return line.place.file; });
  Records records(file);
  for (std::size_t source = 0; source < files; ++source) {
    if (functionRuns[source].empty() && lineRuns[source].empty()) continue;
    std::string module = ModuleName(references.Files()[source]);
    WriteModule(records, module);
    for (Run run : functionRuns[source]) {
      for (std::size_t k = run.first; k < run.end; ++k) WriteFunction(records, functions[k]);
    }
    // A prefix longer than a source line is cut there.
    std::string prefix = "L:A$" + module + "$";
    prefix.resize(std::min(prefix.size(), kMaxLineLength));
    LineDigits digits;
    AddressDigits addresses;
    for (Run run : lineRuns[source]) {
      WriteLineRecords(records, prefix, digits, addresses,
                       std::span(lines).subspan(run.first, run.end - run.first));
    }
  }
  records.Close();
}

// The lines' bytes in runs without a gap, each handed over whole; a gap
// starts a record at the new address, as an ORG does.
void WriteDebugImage(HexWriter& image, const CrossReference& references, std::span<const std::uint8_t> code) {
  const std::vector<CodeLine>& lines = references.CodeLines();
  const CodeLine* lastLine = lines.data() + lines.size();
  std::uint32_t next = 0;
  for (const CodeLine* first = lines.data(); first != lastLine;) {
    std::uint32_t start = first->address;
    std::uint32_t end = start + first->size;
    const CodeLine* line = first + 1;
    for (; line != lastLine && line->address == end; ++line) end += line->size;
    if (start != next) image.NoteOrg();
    image.Statements(static_cast<std::int32_t>(start), code.subspan(start, end - start), first->size);
    next = end;
    first = line;
  }
  image.End();
  image.Finish();
}

}  // namespace tevron
