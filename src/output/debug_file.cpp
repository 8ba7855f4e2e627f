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

using Function = DebugLayout::Function;
using LineStretch = DebugLayout::LineStretch;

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

// Lines are read this many at a time.
constexpr std::size_t kLinesRead = 256;
using LineRoom = std::array<CodeLine, kLinesRead>;

// Gives each function, by address, the end of the lines from its label up
// to the next label further up, reading the lines in address order, as
// pass 1 met them. Labels at one address share their lines, and so their
// end. Lines below the first label's address are no function's.
class FunctionEnds {
 public:
  explicit FunctionEnds(std::vector<Function>& functions) : functions_(functions) { StartGroup(0); }

  void Take(std::span<const CodeLine> lines) {
    // Mostly a line is within the function of the line before; until the
    // first function's start, the end takes what is not kept.
    std::uint32_t end = end_;
    for (const CodeLine& line : lines) {
      std::uint32_t address = line.address;
      if (address >= limit_) [[unlikely]] end = Reach(address, end);
      end = std::max<std::uint32_t>(end, address + line.size - 1);
    }
    end_ = end;
  }

  // The functions after the last line's get no line.
  void Finish() {
    if (group_ < functions_.size() && below_) EnterGroup();
    while (group_ < functions_.size()) {
      EndGroup();
      StartGroup(further_);
      if (group_ < functions_.size()) EnterGroup();
    }
  }

 private:
  void StartGroup(std::size_t group) {
    group_ = group;
    further_ = group;
    while (further_ < functions_.size() && functions_[further_].start == functions_[group].start) ++further_;
    below_ = true;
    end_ = 0;
    limit_ = group < functions_.size() ? functions_[group].start : kBeyond;
  }
  void EnterGroup() {
    below_ = false;
    end_ = functions_[group_].start;
    limit_ = further_ < functions_.size() ? functions_[further_].start : 0x10000;
  }
  void EndGroup() {
    // Start and end both 0 would read as a function without an address.
    if (end_ == 0) end_ = 1;
    for (std::size_t k = group_; k < further_; ++k) functions_[k].end = end_;
  }
  // A line at `address` reaches the limit: the lines below the group's
  // start end, or the group's own. Gives the end taken so far.
  std::uint32_t Reach(std::uint32_t address, std::uint32_t end) {
    end_ = end;
    while (address >= limit_) {
      if (below_) {
        EnterGroup();
      } else {
        EndGroup();
        StartGroup(further_);
      }
    }
    return end_;
  }

  static constexpr std::uint32_t kBeyond = 0xFFFFFFFF;
  std::vector<Function>& functions_;
  std::size_t group_ = 0;
  std::size_t further_ = 0;  // the first function of the next group
  bool below_ = true;        // still below the group's start
  std::uint32_t end_ = 0;
  std::uint32_t limit_ = 0;
};

// Room beyond a function's record text for the copies of a fixed size that
// run past it; what is copied past a field's end is written over by the
// next field or left beyond what is kept.
constexpr std::size_t kSlack = 32;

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

// The head of a file's line records, "L:A$MODULE$LINE:", kept whole and
// copied in one move: the prefix stands right before the line number's
// decimal digits, and ':' after them. A file's lines that make code come
// mostly one after another, so the digits of the last number are counted
// up to the next one rather than worked out again, and the prefix moves
// only when they grow by one.
class LineHeads {
 public:
  // A prefix longer than a source line is cut there.
  explicit LineHeads(std::string_view prefix) : prefixSize_(std::min(prefix.size(), kMaxLineLength)) {
    text_[kEnd - 1] = '0';
    text_[kEnd] = ':';
    std::memcpy(text_.data() + head_, prefix.data(), prefixSize_);
  }

  // Most bytes written for a record's head.
  std::size_t Most() const { return std::max(prefixSize_ + kDigits + 1, kHeadMove); }

  // Writes the head of the line's record where Most() bytes may be written.
  char* Put(char* out, std::uint32_t number) {
    std::uint32_t step = number - number_;
    if (step - 1 < 9) {
      CountUp(step);
    } else if (step != 0) {
      Spell(number);
    }
    number_ = number;
    const char* from = text_.data() + head_;
    std::size_t size = kEnd + 1 - head_;
    if (size <= kHeadMove) [[likely]] {
      std::memcpy(out, from, kHeadMove);
    } else {
      std::memcpy(out, from, size);
    }
    return out + size;
  }

 private:
  // Most heads are copied in a move of this many bytes; what is copied
  // past their end is written over by the address or left beyond what is
  // kept.
  static constexpr std::size_t kHeadMove = 32;
  static constexpr std::size_t kDigits = 10;  // of the longest number
  static constexpr std::size_t kEnd = kMaxLineLength + kDigits;  // the digits end here, right-aligned

  void Spell(std::uint32_t number) {
    std::size_t first = kEnd;
    for (std::uint32_t rest = number; rest >= 10; rest /= 10) --first;
    MovePrefix(first - 1);
    for (std::size_t at = kEnd; at != first_; number /= 10) text_[--at] = static_cast<char>('0' + number % 10);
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
      MovePrefix(first_ - 1);
      text_[first_] = '1';
    } else {
      ++text_[at - 1];
    }
  }

  // The digits now start at `first`: the prefix moves to stand before them.
  void MovePrefix(std::size_t first) {
    if (first == first_) return;
    std::memmove(text_.data() + first - prefixSize_, text_.data() + head_, prefixSize_);
    first_ = first;
    head_ = first - prefixSize_;
  }

  std::size_t prefixSize_;
  std::size_t head_ = kEnd - 1 - prefixSize_;  // where the prefix starts
  // The prefix, the digits, ':', and room for the move of kHeadMove bytes.
  std::array<char, kEnd + kHeadMove> text_{};
  std::uint32_t number_ = 0;
  std::size_t first_ = kEnd - 1;  // where the digits start
};

// The end of a line record, the hexadecimal digits of the line's address
// without leading zeros and a newline. The lines come in address order, so
// the digits of an address's high byte mostly stay those of the last one.
class AddressDigits {
 public:
  // Writes the address's digits and the newline where 8 bytes may be written.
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
    std::memcpy(out, digits_ + 4 - count, 8);
    return out + count + 1;
  }

 private:
  // All four digits, leading zeros too, the newline, and room for the copy.
  char digits_[12] = {'0', '0', '0', '0', '\n'};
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

// "L:A$MODULE$LINE:ADDR" for each line. The records are built a batch at
// a time in room taken for the whole batch.
void WriteLineRecords(Records& records, LineHeads& heads, AddressDigits& addresses, std::span<const CodeLine> lines) {
  constexpr std::size_t kBatch = 64;
  const std::size_t most = heads.Most() + 8;
  for (std::size_t k = 0; k < lines.size();) {
    std::size_t batchEnd = std::min(lines.size(), k + kBatch);
    char* out = records.Room(most * (batchEnd - k));
    for (; k < batchEnd; ++k) out = addresses.Put(heads.Put(out, lines[k].place.line), lines[k].address);
    records.Keep(out);
  }
}

// The records of a stretch of one file's lines, up to the first line of
// another file.
void WriteStretch(Records& records, LineHeads& heads, AddressDigits& addresses, const LineStretch& stretch) {
  CrossReference::CodeLineReader reader = stretch.lines;
  LineRoom room;
  std::span<const CodeLine> lines = reader.Next(room).subspan(stretch.first);
  std::uint32_t file = lines.front().place.file;
  for (; !lines.empty(); lines = reader.Next(room)) {
    auto other = std::find_if(lines.begin(), lines.end(), [file](const CodeLine& line) { return line.place.file != file; });
    WriteLineRecords(records, heads, addresses, {lines.begin(), other});
    if (other != lines.end()) return;
  }
}

// The name again, copied from where it was written first, in one move of
// 16 bytes, which the first record has behind it; what is copied past the
// name's end is written over by the record's next field.
char* PutNameAgain(char* out, std::string_view name) {
  constexpr std::size_t kNameMove = 16;
  if (name.size() > kNameMove) [[unlikely]] return PutText(out, name);
  std::memcpy(out, name.data(), kNameMove);
  return out + name.size();
}

// The function's four records in one go; the name is copied from the
// cross-reference once, and then from the first record.
void WriteFunction(Records& records, const Function& function) {
  std::size_t size = function.name.size();
  char* out = Put(records.Room(4 * (size + kSlack) + 96), "F:G$");
  std::string_view name(out, size);
  out = PutShortText(out, function.name);
  out = Put(out, "$0$0({2}DF,SV:S),C,0,0,0,0,0\nS:G$");
  out = PutNameAgain(out, name);
  out = Put(out, "$0$0({2}DF,SV:S),C,0,0\nL:G$");
  out = PutNameAgain(out, name);
  out = PutShortHex(Put(out, "$0$0:"), function.start);
  out = Put(out, "\nL:XG$");
  out = PutNameAgain(out, name);
  out = PutShortHex(Put(out, "$0$0:"), function.end);
  *out++ = '\n';
  records.Keep(out);
}

// A stretch of functions of one file, [first, end).
struct Run {
  std::uint32_t first;
  std::uint32_t end;
};

// Each file's stretches of functions, in order: functions come in address
// order, and a file's mostly in one stretch.
std::vector<std::vector<Run>> RunsByFile(std::size_t files, const std::vector<Function>& functions) {
  std::vector<std::vector<Run>> runs(files);
  auto count = static_cast<std::uint32_t>(functions.size());
  for (std::uint32_t first = 0; first != count;) {
    std::uint32_t file = functions[first].file;
    std::uint32_t end = first + 1;
    while (end != count && functions[end].file == file) ++end;
    runs[file].push_back({first, end});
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

// The walk gives each function its end, notes where the code runs without
// a gap, and where each file's stretches of lines start.
DebugLayout::DebugLayout(const CrossReference& references) : lineStretches_(references.Files().size()) {
  AddLabels(references);
  CrossReference::CodeLineReader reader = references.CodeLines();
  LineRoom room;
  std::span<const CodeLine> lines = reader.Next(room);
  if (!lines.empty()) AddCodeBelowLabels(lines.front());
  FunctionEnds ends(functions_);
  std::uint32_t file = kNoFile;
  for (; !lines.empty(); lines = reader.Next(room)) {
    ends.Take(lines);
    AddCodeRuns(lines);
    file = AddLineStretches(reader, lines, file);
  }
  ends.Finish();
}

// The last run is the one the lines run on, as long as they follow one
// another.
void DebugLayout::AddCodeRuns(std::span<const CodeLine> lines) {
  std::uint32_t end = codeRuns_.empty() ? kNoAddress : codeRuns_.back().end;
  for (const CodeLine& line : lines) {
    if (line.address != end) [[unlikely]] {
      if (!codeRuns_.empty()) codeRuns_.back().end = end;
      codeRuns_.push_back({line.address, line.address, line.size});
      end = line.address;
    }
    end += line.size;
  }
  if (!codeRuns_.empty()) codeRuns_.back().end = end;
}

// Gives the file of the last line.
std::uint32_t DebugLayout::AddLineStretches(const CrossReference::CodeLineReader& reader,
                                            std::span<const CodeLine> lines, std::uint32_t file) {
  auto otherFile = [&file](const CodeLine& line) { return line.place.file != file; };
  for (auto line = std::find_if(lines.begin(), lines.end(), otherFile); line != lines.end();
       line = std::find_if(line, lines.end(), otherFile)) {
    file = line->place.file;
    lineStretches_[file].push_back({reader.LastAgain(), static_cast<std::size_t>(line - lines.begin())});
  }
  return file;
}

// The labels by address, each for now up to its own address.
void DebugLayout::AddLabels(const CrossReference& references) {
  // Room for a full table and the code below the first label, taken at
  // once: growing a step at a time would copy them all, and hold the
  // copy beside them, several times over.
  functions_.reserve(kSymbolCapacity + 1);
  references.ForEachLabel([&](std::string_view name, std::uint16_t value, SourcePlace place) {
    if (FitsRecords(name)) functions_.push_back({name, value, value, place.file});
  });
  // Pass 1 defines labels in address order; only a label at 65536, which
  // reads as 0, comes out of it.
  auto byAddress = [](const Function& a, const Function& b) { return a.start < b.start; };
  if (!std::is_sorted(functions_.begin(), functions_.end(), byAddress)) {
    std::stable_sort(functions_.begin(), functions_.end(), byAddress);
  }
}

void DebugLayout::AddCodeBelowLabels(const CodeLine& first) {
  std::uint32_t firstLabel = functions_.empty() ? 0x10000 : functions_.front().start;
  if (first.address >= firstLabel) return;
  firstName_ = {'_'};
  PutHex(firstName_.data() + 1, first.address, 4);
  functions_.insert(functions_.begin(), {{firstName_.data(), 5}, first.address, first.address, first.place.file});
}

// Function records belong to the module named last before them, so each
// file's records follow its module record.
void WriteDebugFile(OutputFile& file, const CrossReference& references, const DebugLayout& layout) {
  const std::vector<Function>& functions = layout.Functions();
  std::size_t files = references.Files().size();
  auto functionRuns = RunsByFile(files, functions);
  Records records(file);
  for (std::size_t source = 0; source < files; ++source) {
    const std::vector<LineStretch>& stretches = layout.LineStretches()[source];
    if (functionRuns[source].empty() && stretches.empty()) continue;
    std::string module = ModuleName(references.Files()[source]);
    WriteModule(records, module);
    for (Run run : functionRuns[source]) {
      for (std::size_t k = run.first; k < run.end; ++k) WriteFunction(records, functions[k]);
    }
    LineHeads heads("L:A$" + module + "$");
    AddressDigits addresses;
    for (const LineStretch& stretch : stretches) WriteStretch(records, heads, addresses, stretch);
  }
  records.Close();
}

// Each run of bytes handed over whole; a gap starts a record at the new
// address, as an ORG does.
void WriteDebugImage(HexWriter& image, const DebugLayout& layout, std::span<const std::uint8_t> code) {
  std::uint32_t next = 0;
  for (const DebugLayout::CodeRun& run : layout.CodeRuns()) {
    if (run.start != next) image.NoteOrg();
    image.Statements(static_cast<std::int32_t>(run.start), code.subspan(run.start, run.end - run.start), run.firstSize);
    next = run.end;
  }
  image.End();
  image.Finish();
}

}  // namespace tevron
