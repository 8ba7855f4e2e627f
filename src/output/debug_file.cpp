#include "output/debug_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/hex.h"
#include "common/text.h"

namespace tevron {
namespace {

using Function = DebugLayout::Function;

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

// An address's low byte's upper-case hexadecimal digits and a newline, and
// in the last byte how many of them there are, which copying the others
// along costs nothing.
using AddressEnd = std::array<char, 8>;
constexpr std::size_t kEndSize = 7;
using AddressEnds = std::array<AddressEnd, 256>;
// Both digits, behind a high byte's.
constexpr AddressEnds kPairEnds = [] {
  AddressEnds ends{};
  for (std::size_t low = 0; low < 256; ++low) ends[low] = {kHexDigits[low >> 4], kHexDigits[low & 0xF], '\n', 0, 0, 0, 0, 3};
  return ends;
}();
// An address below 100H: no leading zero.
constexpr AddressEnds kShortEnds = [] {
  AddressEnds ends = kPairEnds;
  for (std::size_t low = 0; low < 16; ++low) ends[low] = {kHexDigits[low], '\n', 0, 0, 0, 0, 0, 2};
  return ends;
}();

// How many digits an address's high byte has without leading zeros, and
// where they stand.
constexpr std::size_t HighDigits(std::uint32_t high) { return high > 0xF ? 2 : high != 0 ? 1 : 0; }
inline const char* HighText(std::uint32_t high) { return &kHexPairs[2 * high + 2 - HighDigits(high)]; }

// The digits of the low byte, which has leading zeros when the high one has
// digits.
constexpr const AddressEnds& LowEnds(std::uint32_t high) { return high != 0 ? kPairEnds : kShortEnds; }

// An address in upper-case hexadecimal digits without leading zeros, and a
// newline, where 16 bytes may be written.
inline char* PutAddressLine(char* out, std::uint32_t address) {
  if (address > 0xFFFF) [[unlikely]] {
    out = PutHex(out, address, static_cast<int>(std::bit_width(address) + 3) / 4);
    *out++ = '\n';
    return out;
  }
  std::uint32_t high = address >> 8;
  std::size_t highSize = HighDigits(high);
  std::memcpy(out, HighText(high), 2);
  const AddressEnd& end = LowEnds(high)[address & 0xFF];
  std::memcpy(out + highSize, end.data(), end.size());
  return out + highSize + static_cast<unsigned char>(end[kEndSize]);
}

// A file's line records, "L:A$MODULE$LINE:ADDR". The head up to the ':'
// is kept whole and copied in one move: the prefix stands right before the
// line number's decimal digits, and ':' after them. A file's lines that
// make code come mostly one after another, so the digits of the last
// number are counted up to the next one rather than worked out again, and
// the prefix moves only when they grow by one. The lines come in address
// order, so the digits of an address's high byte mostly stay those of the
// last one; its low byte's come from a table, with the newline.
class LineRecords {
 public:
  // A prefix longer than a source line is cut there.
  explicit LineRecords(std::string_view prefix) : prefixSize_(std::min(prefix.size(), kMaxLineLength)) {
    text_[kEnd - 1] = '0';
    text_[kEnd] = ':';
    std::memcpy(text_.data() + head_, prefix.data(), prefixSize_);
  }

  // Most bytes written for a record, the moves past its end included.
  std::size_t Most() const { return std::max(prefixSize_ + kDigits + 1, kHeadMove) + kAddressMove; }

  // Writes the records of the next lines of the reader's stretch, at
  // most `most`, where Most() bytes may be written for each. True when
  // more of the stretch may follow. What the loop changes is kept in
  // locals: to the compiler, each byte written could have changed the
  // members.
  char* Put(char* out, CrossReference::CodeLineReader& reader, std::size_t most, bool& more) {
    std::uint32_t tens = tens_;
    const char* head = text_.data() + head_;
    std::size_t headSize = kEnd + 1 - head_;
    std::uint32_t high = high_;
    std::size_t highSize = highSize_;
    std::array<char, 2> highDigits = highDigits_;
    const AddressEnds* lowEnds = lowEnds_;
    more = reader.TakeLines(most, [&](const CodeLine& line) {
      // Mostly only the last digit changes: a line on, or back, that keeps
      // it a digit, counted modulo 2^32 as line numbers are.
      std::uint32_t lastDigit = line.place.line - tens;
      if (lastDigit < 10) [[likely]] {
        text_[kEnd - 1] = static_cast<char>('0' + lastDigit);
      } else {
        Renumber(line.place.line, tens);
        tens = tens_;
        head = text_.data() + head_;
        headSize = kEnd + 1 - head_;
      }
      if (headSize <= kHeadMove) [[likely]] {
        std::memcpy(out, head, kHeadMove);
      } else {
        std::memcpy(out, head, headSize);
      }
      out += headSize;
      std::uint32_t address = line.address;
      if (address >> 8 != high) [[unlikely]] {
        high = address >> 8;
        SetHigh(high);
        highSize = highSize_;
        highDigits = highDigits_;
        lowEnds = lowEnds_;
      }
      const AddressEnd& end = (*lowEnds)[address & 0xFF];
      std::memcpy(out, highDigits.data(), 2);
      std::memcpy(out + highSize, end.data(), end.size());
      out += highSize + static_cast<unsigned char>(end[kEndSize]);
    });
    tens_ = tens;
    return out;
  }

 private:
  // Most heads are copied in a move of this many bytes; what is copied
  // past their end is written over by the address or left beyond what is
  // kept.
  static constexpr std::size_t kHeadMove = 32;
  static constexpr std::size_t kDigits = 10;  // of the longest number
  static constexpr std::size_t kEnd = kMaxLineLength + kDigits;  // the digits end here, right-aligned

  static constexpr std::size_t kAddressMove = 8 + sizeof(AddressEnd);

  void SetHigh(std::uint32_t high) {
    high_ = high;
    highSize_ = HighDigits(high);
    lowEnds_ = &LowEnds(high);
    std::memcpy(highDigits_.data(), HighText(high), 2);
  }

  // A line further on than the last digit counts up to, or further back:
  // `tens` is the last line's, less its last digit.
  void Renumber(std::uint32_t number, std::uint32_t tens) {
    std::uint32_t step = number - (tens + static_cast<std::uint32_t>(text_[kEnd - 1] - '0'));
    if (step - 1 < 9) {
      CountUp(step);
    } else {
      Spell(number);
    }
    tens_ = number - static_cast<std::uint32_t>(text_[kEnd - 1] - '0');
  }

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
  std::uint32_t tens_ = 0;        // the last line's number, less its last digit
  std::size_t first_ = kEnd - 1;  // where the digits start
  std::uint32_t high_ = 0;
  std::size_t highSize_ = 0;                // how many digits the high byte has
  std::array<char, 2> highDigits_{};        // and they, with a leading zero when there is one
  const AddressEnds* lowEnds_ = &kShortEnds;
};

void WriteModule(OutputRoom& records, std::string_view module) {
  char* out = Put(records.Room(module.size() + 3), "M:");
  out = PutText(out, module);
  *out++ = '\n';
  records.Keep(out);
}

// Lines are written this many at a time, in room taken for all of them.
constexpr std::size_t kLinesWritten = 64;

// The records of the stretch's lines.
void WriteLineRecords(OutputRoom& records, LineRecords& lineRecords, CrossReference::CodeLineReader& reader) {
  const std::size_t most = lineRecords.Most() * kLinesWritten;
  for (bool more = true; more;) records.Keep(lineRecords.Put(records.Room(most), reader, kLinesWritten, more));
}

// Records kept aside, in blocks that are never moved or copied as they
// fill, nor cleared first: a file's line records wait here for their
// module. Doubling one array instead copied what it held at each step.
class KeptRecords {
 public:
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - at_) < size) {
      std::span<char> block = blocks_.Start(at_, size);
      at_ = block.data();
      end_ = at_ + block.size();
    }
    return at_;
  }
  void Keep(char* end) { at_ = end; }

  // Copies the records into the file, a few kilobytes at a time.
  void WriteTo(OutputRoom& records) {
    for (std::size_t k = 0; k < blocks_.Count(); ++k) {
      std::span<const char> block = blocks_.Written(k, at_);
      WritePieces(records, {block.data(), block.size()});
    }
    blocks_.Clear();
    at_ = end_ = nullptr;
  }

 private:
  static void WritePieces(OutputRoom& records, std::string_view kept) {
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < kept.size(); at += kPiece) {
      std::string_view piece = kept.substr(at, kPiece);
      records.Keep(PutText(records.Room(piece.size()), piece));
    }
  }

  BlockChain<char> blocks_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

void KeepLineRecords(KeptRecords& kept, LineRecords& lineRecords, CrossReference::CodeLineReader& reader) {
  const std::size_t most = lineRecords.Most() * kLinesWritten;
  for (bool more = true; more;) kept.Keep(lineRecords.Put(kept.Room(most), reader, kLinesWritten, more));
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
void WriteFunction(OutputRoom& records, const Function& function) {
  std::size_t size = function.name.size();
  char* out = Put(records.Room(4 * (size + kSlack) + 96), "F:G$");
  std::string_view name(out, size);
  out = PutShortText(out, function.name);
  out = Put(out, "$0$0({2}DF,SV:S),C,0,0,0,0,0\nS:G$");
  out = PutNameAgain(out, name);
  out = Put(out, "$0$0({2}DF,SV:S),C,0,0\nL:G$");
  out = PutNameAgain(out, name);
  out = PutAddressLine(Put(out, "$0$0:"), function.start);
  out = Put(out, "L:XG$");
  out = PutNameAgain(out, name);
  out = PutAddressLine(Put(out, "$0$0:"), function.end);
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

DebugLayout::DebugLayout(const CrossReference& references) : hasLines_(references.Files().size(), false) {
  AddLabels(references);
  AddCodeBelowLabels(references);
  EndFunctions(references);
  for (std::uint32_t file = 0; file < hasLines_.size(); ++file) hasLines_[file] = references.HasCodeIn(file);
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
  // reads as 0, comes out of it. Mostly no two labels share an address,
  // which the same walk tells.
  auto notAbove = [](const Function& a, const Function& b) { return a.start >= b.start; };
  sharedStarts_ = std::adjacent_find(functions_.begin(), functions_.end(), notAbove) != functions_.end();
  auto byAddress = [](const Function& a, const Function& b) { return a.start < b.start; };
  if (sharedStarts_ && !std::is_sorted(functions_.begin(), functions_.end(), byAddress)) {
    std::stable_sort(functions_.begin(), functions_.end(), byAddress);
  }
}

void DebugLayout::AddCodeBelowLabels(const CrossReference& references) {
  CrossReference::CodeLineReader reader = references.CodeLines();
  std::uint32_t file = 0;
  if (!reader.NextStretch(file)) return;
  CodeLine first;
  reader.TakeLines(1, [&first](const CodeLine& line) { first = line; });
  std::uint32_t firstLabel = functions_.empty() ? 0x10000 : functions_.front().start;
  if (first.address >= firstLabel) return;
  firstName_ = {'_'};
  PutHex(firstName_.data() + 1, first.address, 4);
  functions_.insert(functions_.begin(), {{firstName_.data(), 5}, first.address, first.address, first.place.file});
}

// A function takes the lines from its start up to the next function's, or
// to the end of memory for the last; the location counter never goes back
// and a label stands where a line starts, so its last byte is the last
// before the next function's start of the last run that starts below it.
// Without code from its start on, it ends at its start; labels at one
// address share the lines, the last of them takes them, and the others
// its end.
void DebugLayout::EndFunctions(const CrossReference& references) {
  Function* function = functions_.data();  // the first one not yet ended
  Function* const last = function + functions_.size();
  std::uint32_t codeEnd = 0;  // of the last run so far, 0 before the first
  // The functions whose lines all start below `address`.
  auto endBelow = [&](std::uint32_t address) {
    for (; function != last; ++function) {
      std::uint32_t limit = function + 1 != last ? function[1].start : 0x10000;
      if (limit > address) return;
      std::uint32_t end = std::min(codeEnd, limit);
      // Start and end both 0 would read as a function without an address.
      function->end = end > function->start + 1 ? end - 1 : std::max(function->start, 1u);
    }
  };
  references.ForEachCodeRun([&](const CodeRun& run) {
    endBelow(run.start);
    codeEnd = run.end;
  });
  endBelow(0x10000);
  if (!sharedStarts_) return;
  for (std::size_t k = functions_.size(); k-- > 1;) {
    if (functions_[k - 1].start == functions_[k].start) functions_[k - 1].end = functions_[k].end;
  }
}

namespace {

// The files that have records, in order: each has a module.
std::vector<std::size_t> ModulesOf(const DebugLayout& layout, const std::vector<std::vector<Run>>& functionRuns) {
  std::vector<std::size_t> modules;
  for (std::size_t file = 0; file < functionRuns.size(); ++file) {
    if (!functionRuns[file].empty() || layout.HasLines(file)) modules.push_back(file);
  }
  return modules;
}

// A module's record and its functions' records.
void WriteModuleHead(OutputRoom& records, const std::vector<Function>& functions, const std::vector<Run>& runs,
                     std::string_view module) {
  WriteModule(records, module);
  for (Run run : runs) {
    for (std::size_t k = run.first; k < run.end; ++k) WriteFunction(records, functions[k]);
  }
}

// Every line record, in one walk over the lines: those of the file
// `direct` as they come, the others kept aside by file.
std::vector<KeptRecords> WriteEveryLineRecord(OutputRoom& records, const CrossReference& references,
                                              const std::vector<std::string>& modules, std::size_t direct) {
  std::vector<std::optional<LineRecords>> lineRecords(modules.size());
  std::vector<KeptRecords> kept(modules.size());
  CrossReference::CodeLineReader reader = references.CodeLines();
  for (std::uint32_t file = 0; reader.NextStretch(file);) {
    std::optional<LineRecords>& fileRecords = lineRecords[file];
    if (!fileRecords) fileRecords.emplace("L:A$" + modules[file] + "$");
    if (file == direct) {
      WriteLineRecords(records, *fileRecords, reader);
    } else {
      KeepLineRecords(kept[file], *fileRecords, reader);
    }
  }
  return kept;
}

}  // namespace

// Function records belong to the module named last before them, so each
// file's records follow its module record. The line records of the first
// module that has any are written as they are read; those of the modules
// after it are kept aside until their turn.
void WriteDebugFile(OutputFile& file, const CrossReference& references, const DebugLayout& layout) {
  const std::vector<Function>& functions = layout.Functions();
  std::size_t files = references.Files().size();
  auto functionRuns = RunsByFile(files, functions);
  std::vector<std::string> names(files);
  std::vector<std::size_t> modules = ModulesOf(layout, functionRuns);
  for (std::size_t source : modules) names[source] = ModuleName(references.Files()[source]);
  OutputRoom records(file);
  auto module = modules.begin();
  for (; module != modules.end(); ++module) {
    WriteModuleHead(records, functions, functionRuns[*module], names[*module]);
    if (layout.HasLines(*module)) break;
  }
  if (module != modules.end()) {
    std::vector<KeptRecords> kept = WriteEveryLineRecord(records, references, names, *module);
    for (++module; module != modules.end(); ++module) {
      WriteModuleHead(records, functions, functionRuns[*module], names[*module]);
      kept[*module].WriteTo(records);
    }
  }
  records.Close();
}

// Each run of bytes handed over whole; a gap starts a record at the new
// address, as an ORG does.
void WriteDebugImage(HexWriter& image, const CrossReference& references, std::span<const std::uint8_t> code) {
  std::uint32_t next = 0;
  references.ForEachCodeRun([&](const CodeRun& run) {
    if (run.start != next) image.NoteOrg();
    image.Statements(static_cast<std::int32_t>(run.start), code.subspan(run.start, run.end - run.start), run.firstSize);
    next = run.end;
  });
  image.End();
  image.Finish();
}

}  // namespace tevron
