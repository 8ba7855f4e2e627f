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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tevron {
namespace {

using Function = DebugLayout::Function;

// A name holding a character that ends a field of the records ("$" the
// name, ":" the symbol, "(" and "," the type) would be read as another
// record: such a label is left out.
constexpr std::string_view kFieldEnds = "$:(),";

// Whether a label's name fits the records. Its characters are zero
// beyond its end, which ends no field: the first ten are tested at once.
bool FitsRecords(const SymbolEntry& label) {
#if defined(__SSE2__)
  static_assert(sizeof(SymbolEntry) == 16 && alignof(SymbolEntry) == 16, "an entry is one aligned load");
  __m128i characters = _mm_load_si128(reinterpret_cast<const __m128i*>(&label));
  __m128i ends = _mm_setzero_si128();
  for (char c : kFieldEnds) ends = _mm_or_si128(ends, _mm_cmpeq_epi8(characters, _mm_set1_epi8(c)));
  return (static_cast<unsigned>(_mm_movemask_epi8(ends)) & ((1u << kSymbolNameLength) - 1)) == 0;
#else
  std::string_view name = label.Name();
  return name.find_first_of(kFieldEnds) == std::string_view::npos;
#endif
}

// A function's name is copied in moves of this many bytes.
constexpr std::size_t kNameMove = 16;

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

// A byte's two digits, one pair an element, so that a loop indexes them
// as they are.
using Pair = std::array<char, 2>;
constexpr auto kLowPairs = [] {
  std::array<Pair, 256> pairs{};
  for (std::size_t n = 0; n < 256; ++n) pairs[n] = {kHexPairs[2 * n], kHexPairs[2 * n + 1]};
  return pairs;
}();

// An address in upper-case hexadecimal digits without leading zeros, and a
// newline, where 16 bytes may be written.
inline char* PutAddressLine(char* out, std::uint32_t address) {
  // Mostly four digits, of one table load a byte.
  if (address - 0x1000 < 0xF000) [[likely]] {
    std::memcpy(out, &kLowPairs[std::size_t{address >> 8}], 2);
    std::memcpy(out + 2, &kLowPairs[std::size_t{address & 0xFF}], 2);
    out[4] = '\n';
    return out + 5;
  }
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

// The two decimal digits of every number below 100, side by side.
constexpr auto kDecimalPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// A file's line records, "L:A$MODULE$LINE:ADDR". The whole record is kept
// as a template: the prefix, the line number's decimal digits, ':', the
// address's digits and the newline. A file's lines that make code come
// mostly one after another, and in address order, so a record mostly
// differs from the last one only in the line's last two digits and the
// address's low byte: the template is copied in one move, and those two
// pairs of digits are written over it from tables. The rest changes
// rarely, and is then set in the template: the hundreds counted up to the
// next line's (the prefix moves only when they grow by a digit), the
// address's high byte. Lines below 100 and addresses below 100H have no
// leading zeros, so their digits are not of a fixed width: such records,
// and those too long for the move, are written from the template one by
// one.
class LineRecords {
 public:
  // A prefix longer than a source line is cut there.
  explicit LineRecords(std::string_view prefix) : prefixSize_(std::min(prefix.size(), kMaxLineLength)) {
    text_[kColon] = ':';
    std::memcpy(text_.data() + head_, prefix.data(), prefixSize_);
  }

  // Most bytes written for a record, the move past its end included.
  std::size_t Most() const { return std::max(prefixSize_ + kDigits + kMostTail, kMove); }

  // Writes the records of the next lines of the reader's stretch, at
  // most `most`, where Most() bytes may be written for each. True when
  // more of the stretch may follow.
  char* Put(char* out, CrossReference::CodeLineReader& reader, std::size_t most, bool& more) {
    more = true;
    for (;;) {
      most -= PutUsual(out, reader, most);
      if (most == 0) return out;
      // The line that ended the usual ones.
      if (!reader.TakeLines(1, [&](const CodeLine& line) { out = PutOne(out, line.place.line, line.address); })) {
        more = false;
        return out;
      }
      --most;
    }
  }

 private:
  // The records of the usual notes, at most `most`: gives how many. A
  // record the template fits is written by PutFitting, any other anew.
  std::size_t PutUsual(char*& out, CrossReference::CodeLineReader& reader, std::size_t most) {
    using Reader = CrossReference::CodeLineReader;
    Reader::Ahead ahead = reader.NotesAhead();
    const std::uint8_t* const first = ahead.notes.data();
    const std::uint8_t* const blockEnd = first + ahead.notes.size();
    const std::uint8_t* const end = first + std::min(most, ahead.notes.size());
    const std::uint8_t* note = first;
    std::size_t longNotes = 0;  // of two bytes, each one line
    std::uint32_t line = ahead.line;  // the last line's
    std::uint32_t address = ahead.address;  // where the next line's code starts
    char* at = out;
    while (note < end) {
      note = PutFitting(at, note, end, line, address);
      if (note == end) break;
      std::uint32_t on = Reader::UsualLinesOn(*note);
      if (on != Reader::kNotUsual) {
        line += on;
        at = PutAnew(at, line, address);
        address = (address + Reader::UsualSize(*note)) & 0xFFFF;
        ++note;
        continue;
      }
      // A line of more bytes right after the last: its record mostly fits.
      std::uint32_t size = 0;
      if (!Reader::InPlace(note, blockEnd, on, size)) break;
      line += on;
      at = PutOne(at, line, address);
      address = (address + size) & 0xFFFF;
      note += 2;
      ++longNotes;
    }
    auto read = static_cast<std::size_t>(note - first);
    reader.Read(read, line, static_cast<std::uint16_t>(address));
    out = at;
    return read - longNotes;
  }

  // The records the template fits, from `note` on, up to the first it
  // does not fit or that is not usual: gives where that stands. The loop
  // keeps the line's last two digits and the address's low byte in one
  // word, each half moved on by one step a note; a record the template
  // does not fit, or a note that is not usual, carries into the bits
  // above a half's byte, which one test tells. What the loop changes is
  // kept in locals: to the compiler, each byte written could have
  // changed the members.
  const std::uint8_t* PutFitting(char*& out, const std::uint8_t* note, const std::uint8_t* end, std::uint32_t& line,
                                 std::uint32_t& address) const {
    std::uint32_t lastTwo = line - shape_.hundreds;
    std::uint32_t low = address - (shape_.high << 8);
    if (shape_.high == kNoHigh || lastTwo >= 100 || low > 0xFF) return note;
    const Template copy = Copy();
    const std::size_t lastTwoAt = shape_.lastTwo;
    const std::size_t lowAt = shape_.low;
    const std::size_t size = shape_.size;
    std::uint32_t state = (lastTwo + kLastTwoBias) | low << kLowShift;
    char* at = out;
    for (; note != end; ++note) {
      std::uint32_t next = state + kSteps[*note];
      if ((next & kCarries) != 0) [[unlikely]] {
        // Only the next line's code starts past the template's high byte:
        // this line's record is still usual.
        if ((next & kLineCarries) == 0) {
          at = PutFitted(at, copy, lastTwoAt, lowAt, next & kHalf, state >> kLowShift) + size;
          state = next;
          ++note;
        }
        break;
      }
      at = PutFitted(at, copy, lastTwoAt, lowAt, next & kHalf, state >> kLowShift) + size;
      state = next;
    }
    line = shape_.hundreds + (state & kHalf) - kLastTwoBias;
    address = (shape_.high << 8) + (state >> kLowShift);
    out = at;
    return note;
  }

  // The word PutUsual moves on: the line's last two digits plus a bias, so
  // that 100 carries above the low half's byte, and the low byte of the
  // address where the next line's code starts, in the high half.
  static constexpr std::uint32_t kLastTwoBias = 256 - 100;
  static constexpr unsigned kLowShift = 16;
  static constexpr std::uint32_t kHalf = 0xFFFF;
  static constexpr std::uint32_t kLineCarries = 0x0000FF00;
  static constexpr std::uint32_t kCarries = 0xFF000000 | kLineCarries;
  // A note's step: its lines on, and its code's size; one that is not
  // usual carries.
  static constexpr auto kSteps = [] {
    using Reader = CrossReference::CodeLineReader;
    std::array<std::uint32_t, 256> steps{};
    for (std::size_t note = 0; note < steps.size(); ++note) {
      auto head = static_cast<std::uint8_t>(note);
      std::uint8_t on = Reader::UsualLinesOn(head);
      steps[note] = on == Reader::kNotUsual ? 0xFFu : on | Reader::UsualSize(head) << kLowShift;
    }
    return steps;
  }();
  // The last two digits by their biased value, one pair an element, so
  // that the loop indexes them as they are.
  static constexpr auto kBiasedPairs = [] {
    std::array<Pair, 256> pairs{};
    for (std::size_t n = 0; n < 100; ++n) pairs[n + kLastTwoBias] = {kDecimalPairs[2 * n], kDecimalPairs[2 * n + 1]};
    return pairs;
  }();

  static constexpr std::size_t kDigits = 10;  // of the longest number
  static constexpr std::size_t kColon = kMaxLineLength + kDigits;  // the digits end here, right-aligned
  static constexpr std::size_t kMostTail = 1 + 4 + 1;  // ':', the address, the newline
  // The move a record is copied in; what is copied past its end is
  // written over by the next record or left beyond what is kept.
  static constexpr std::size_t kMove = 32;
  // Held as two vectors, which the compiler keeps in registers through
  // the loop.
  using Half = char __attribute__((vector_size(kMove / 2)));
  struct Template {
    Half head;
    Half tail;
  };
  // A high byte no address has: no record is usual.
  static constexpr std::uint32_t kNoHigh = 0x100;

  // What the usual record needs of the template, each where it stands in
  // the record.
  struct Shape {
    std::uint32_t hundreds = 0;    // the last line's number, less its last two digits
    std::uint32_t high = kNoHigh;  // of the address the template holds, or kNoHigh
    std::size_t lastTwo = 0;       // the line's last two digits
    std::size_t low = 0;           // the low byte's digits
    std::size_t size = 0;
  };

  Template Copy() const {
    Template copy;
    std::memcpy(&copy.head, text_.data() + head_, sizeof copy.head);
    std::memcpy(&copy.tail, text_.data() + head_ + sizeof copy.head, sizeof copy.tail);
    return copy;
  }

  // A record the template fits: the line's last two digits, biased, and
  // the address's low byte written over a copy of it.
  static char* PutFitted(char* at, const Template& copy, std::size_t lastTwoAt, std::size_t lowAt,
                         std::uint32_t biasedLastTwo, std::uint32_t low) {
    std::memcpy(at, &copy.head, sizeof copy.head);
    std::memcpy(at + sizeof copy.head, &copy.tail, sizeof copy.tail);
    std::memcpy(at + lastTwoAt, &kBiasedPairs[std::size_t{biasedLastTwo}], 2);
    std::memcpy(at + lowAt, &kLowPairs[std::size_t{low}], 2);
    return at;
  }

  // The record of a line whose note is not usual: the template may well
  // fit it.
  char* PutOne(char* out, std::uint32_t line, std::uint32_t address) {
    std::uint32_t lastTwo = line - shape_.hundreds;
    if (shape_.high == kNoHigh || lastTwo >= 100 || address >> 8 != shape_.high) return PutAnew(out, line, address);
    return PutFitted(out, Copy(), shape_.lastTwo, shape_.low, lastTwo + kLastTwoBias, address & 0xFF) + shape_.size;
  }

  // A record whose line is beyond the last two digits, or whose digits are
  // not of the usual width, or whose address's digits differ from the
  // template's in more than the low byte: the template is set, and copied
  // whole. Out of line, so that the usual record's loop is small enough
  // to be one with the reader's.
  [[gnu::noinline]] char* PutAnew(char* out, std::uint32_t line, std::uint32_t address) {
    std::uint32_t lastTwo = line - shape_.hundreds;
    if (lastTwo >= 100 || shape_.hundreds == 0) {
      Renumber(line, lastTwo);
      lastTwo = line - shape_.hundreds;
    }
    if (shape_.hundreds != 0) std::memcpy(text_.data() + kColon - 2, &kDecimalPairs[2 * std::size_t{lastTwo}], 2);
    SetHigh(address >> 8);
    SetLow(address & 0xFF);
    Reshape();
    std::size_t size = kColon + 1 + tailSize_ - head_;
    if (size <= kMove) {
      std::memcpy(out, text_.data() + head_, kMove);
    } else {
      std::memcpy(out, text_.data() + head_, size);
    }
    return out + size;
  }

  // The digits above the last two of a line further on than they count
  // up to, or further back, or below 100: then all of its digits.
  void Renumber(std::uint32_t line, std::uint32_t lastTwo) {
    if (lastTwo - 100 < 100 && shape_.hundreds != 0) {
      CountUpHundreds();
      shape_.hundreds += 100;
    } else {
      Spell(line);
      shape_.hundreds = line < 100 ? 0 : line - line % 100;
    }
  }

  void Spell(std::uint32_t number) {
    std::size_t first = kColon;
    for (std::uint32_t rest = number; rest >= 10; rest /= 10) --first;
    MovePrefix(first - 1);
    for (std::size_t at = kColon; at != first_; number /= 10) text_[--at] = static_cast<char>('0' + number % 10);
  }

  // The hundreds one more: nines turn into zeros as far as the carry goes.
  void CountUpHundreds() {
    std::size_t at = kColon - 2;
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

  // The high byte's digits without leading zeros behind ':'; the low
  // byte's follow them.
  void SetHigh(std::uint32_t high) {
    std::memcpy(text_.data() + kColon + 1, HighText(high), 2);
    lowAt_ = kColon + 1 + HighDigits(high);
    high_ = high;
  }

  // The low byte's digits and the newline.
  void SetLow(std::uint32_t low) {
    const AddressEnd& end = LowEnds(high_)[low];
    std::memcpy(text_.data() + lowAt_, end.data(), end.size());
    tailSize_ = lowAt_ - kColon - 1 + static_cast<unsigned char>(end[kEndSize]);
  }

  // Where the usual record's parts stand. A record is usual from a line
  // of 100 and an address of 100H on, and when it fits the move.
  void Reshape() {
    shape_.lastTwo = kColon - 2 - head_;
    shape_.low = lowAt_ - head_;
    shape_.size = lowAt_ + 3 - head_;
    bool usual = shape_.hundreds != 0 && high_ != 0 && shape_.size <= kMove;
    shape_.high = usual ? high_ : kNoHigh;
  }

  std::size_t prefixSize_;
  std::size_t head_ = kColon - 1 - prefixSize_;  // where the prefix starts
  std::size_t first_ = kColon - 1;  // where the digits start
  std::size_t lowAt_ = kColon + 1;  // where the low byte's digits start
  std::size_t tailSize_ = 0;        // of the address and the newline
  std::uint32_t high_ = 0;          // the address's high byte in the template
  Shape shape_;
  // The prefix, the digits, ':', the address, the newline, and room for
  // the move behind them.
  std::array<char, kColon + kMostTail + kMove> text_{};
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

// Most bytes a function's records take, the moves past their end
// included; functions are written this many at a time, in room taken for
// all of them.
constexpr std::size_t kMostFunction = 4 * (kNameMove + kSlack) + 96;
constexpr std::size_t kFunctionsWritten = 16;

// The function's four records in one go. Its name is copied in moves of
// 16 bytes, from a copy held apart; what is copied past its end is
// written over by the record's next field.
char* PutFunction(char* out, const Function& function) {
  std::array<char, kNameMove> name;
  std::memcpy(name.data(), function.name.data(), name.size());
  std::size_t size = function.name.size();
  auto putName = [&](char* at) {
    std::memcpy(at, name.data(), name.size());
    return at + size;
  };
  out = putName(Put(out, "F:G$"));
  out = putName(Put(out, "$0$0({2}DF,SV:S),C,0,0,0,0,0\nS:G$"));
  out = putName(Put(out, "$0$0({2}DF,SV:S),C,0,0\nL:G$"));
  out = PutAddressLine(Put(out, "$0$0:"), function.start);
  out = putName(Put(out, "L:XG$"));
  return PutAddressLine(Put(out, "$0$0:"), function.end);
}

// The functions' records, a batch at a time.
void WriteFunctions(OutputRoom& records, std::span<const Function> functions) {
  for (std::size_t at = 0; at < functions.size(); at += kFunctionsWritten) {
    std::span<const Function> batch = functions.subspan(at, std::min(kFunctionsWritten, functions.size() - at));
    char* out = records.Room(batch.size() * kMostFunction);
    for (const Function& function : batch) out = PutFunction(out, function);
    records.Keep(out);
  }
}

// A stretch of functions of one file, [first, end).
struct Run {
  std::uint32_t first;
  std::uint32_t end;
};

// Each file's stretches of functions, in order: functions come in address
// order, and a file's mostly in one stretch.
std::vector<std::vector<Run>> RunsByFile(std::size_t files, std::span<const Function> functions) {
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
  // Room for a full table and, in front, the code below the first label,
  // taken at once and written as filled: growing a step at a time would
  // copy them all, and hold the copy beside them, several times over.
  slots_ = std::make_unique_for_overwrite<Function[]>(kSymbolCapacity + 1);
  Function* out = slots_.get() + 1;
  // Pass 1 defines labels in address order; only a label at 65536, which
  // reads as 0, comes out of it. Mostly no two labels share an address,
  // which the same walk tells.
  std::int32_t last = -1;
  bool shared = false;
  references.ForEachLabelStretch([&](std::span<const SymbolEntry> labels, std::uint32_t file) {
    for (const SymbolEntry& label : labels) {
      if (!FitsRecords(label)) continue;
      shared |= label.value <= last;
      last = label.value;
      *out++ = {label.Name(), label.value, label.value, file};
    }
  });
  sharedStarts_ = shared;
  functions_ = {slots_.get() + 1, out};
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
  slots_[0] = {{firstName_.data(), 5}, first.address, first.address, first.place.file};
  functions_ = {slots_.get(), functions_.size() + 1};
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
void WriteModuleHead(OutputRoom& records, std::span<const Function> functions, const std::vector<Run>& runs,
                     std::string_view module) {
  WriteModule(records, module);
  for (Run run : runs) {
    WriteFunctions(records, functions.subspan(run.first, run.end - run.first));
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
  std::span<const Function> functions = layout.Functions();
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
    image.Run(static_cast<std::int32_t>(run.start), code.subspan(run.start, run.end - run.start), run.firstSize);
    next = run.end;
  });
  image.End();
  image.Finish();
}

}  // namespace tevron
