#include "output/symbol_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/hex.h"
#include "common/text.h"
#include "symbols/symbol_table.h"

namespace tevron {
namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kKindWidth = 10;

// Every gap between two columns of a line is narrower than this, so one
// copy of a constant pads it, whatever its width.
constexpr std::string_view kBlanks = "                ";

// The texts a line is built from go out in one copy of a fixed size each
// where they are short enough: the constant ones are held in this many
// bytes, blanks after the text.
constexpr std::size_t kCopy = 16;
// A file's name is copied in this many bytes where it fits, and a line's
// room holds this many bytes beyond its text.
constexpr std::size_t kFileCopy = 32;

struct FixedText {
  std::array<char, kCopy> text;
  std::size_t size;
};

constexpr FixedText Fixed(std::string_view text) {
  FixedText fixed{{}, text.size()};
  for (std::size_t i = 0; i < kCopy; ++i) fixed.text[i] = i < text.size() ? text[i] : ' ';
  return fixed;
}

constexpr FixedText kLineEnd = Fixed("\r\n");
constexpr FixedText kUsesLabel = Fixed("    uzycia");
constexpr FixedText kSpellingLabel = Fixed("    pisownia ");

constexpr std::array<std::string_view, 3> kKindWords{"etykieta", "EQU", "definicja"};

// A definition-file name appears only when the source uses it.
bool Listed(const CrossReferencedName& name) { return name.kind != SymbolKind::kDefinition || name.Used(); }

char* Put(char* at, const FixedText& text) {
  std::memcpy(at, text.text.data(), kCopy);
  return at + text.size;
}

// Blanks after `at` up to the column counted from `start`, and two more.
char* PadTo(char* start, char* at, std::size_t column) {
  char* to = std::max(at, start + column) + 2;
  if (to - at <= static_cast<std::ptrdiff_t>(kBlanks.size())) {
    std::memcpy(at, kBlanks.data(), kBlanks.size());
  } else {
    std::memset(at, ' ', static_cast<std::size_t>(to - at));
  }
  return to;
}

// Line numbers of a program at the limits stay below this: their digits
// come from two tables, without a test of each digit.
constexpr std::uint32_t kQuickNumbers = 100000;

// Every number below 1000 as its digits without leading zeros, the first
// in the lowest byte, and their count in the highest; and as three digits
// with leading zeros.
constexpr auto kShortWords = [] {
  std::array<std::uint32_t, 1000> words{};
  for (unsigned n = 0; n < 1000; ++n) {
    unsigned count = n >= 100 ? 3 : n >= 10 ? 2 : 1;
    std::uint32_t word = 0;
    for (unsigned k = 0, rest = n; k < count; ++k, rest /= 10) word = word << 8 | ('0' + rest % 10);
    words[n] = word | count << 24;
  }
  return words;
}();
constexpr auto kTripleWords = [] {
  std::array<std::uint32_t, 1000> words{};
  for (unsigned n = 0; n < 1000; ++n) {
    words[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
  }
  return words;
}();

// Writes the four bytes of the word, its lowest first.
void PutWord(char* at, std::uint32_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &word, sizeof word);
  } else {
    for (std::size_t k = 0; k < sizeof word; ++k) at[k] = static_cast<char>(word >> (8 * k));
  }
}

// Writes the digits of a number below kQuickNumbers at `at` and gives
// their count: the thousands without leading zeros, then the rest's
// three, each in one copy of a word. Past the count it writes up to four
// bytes, which the next text overwrites. Most line numbers of a program
// at the limits have four or five digits.
std::size_t PutQuickDigits(char* at, std::uint32_t value) {
  if (value < 1000) [[unlikely]] {
    PutWord(at, kShortWords[value]);
    return kShortWords[value] >> 24;
  }
  std::uint32_t thousands = value / 1000;
  std::uint32_t head = kShortWords[thousands];
  std::size_t headCount = head >> 24;
  PutWord(at, head);
  PutWord(at + headCount, kTripleWords[value - thousands * 1000]);
  return headCount + 3;
}

// The count of digits of any number.
std::size_t DecimalDigits(std::uint32_t value) {
  if (value < 1000) return kShortWords[value] >> 24;
  if (value < kQuickNumbers) return (kShortWords[value / 1000] >> 24) + 3;
  std::size_t count = 6;
  for (value /= 1000000; value != 0; value /= 10) ++count;
  return count;
}

// Writes the number's digits at `at`, and may write up to eight bytes
// from there.
[[gnu::always_inline]] inline char* PutDecimal(char* at, std::uint32_t value) {
  if (value < kQuickNumbers) return at + PutQuickDigits(at, value);
  char* end = at + DecimalDigits(value);
  for (char* out = end; out != at; value /= 10) *--out = static_cast<char>('0' + value % 10);
  return end;
}

// Copies a table's name, of no more than kSymbolNameLength characters,
// to `at` in two copies of a fixed size that overlap, and gives the
// position after it. Most names have four to seven characters: they take
// one test. PutShortText (common/text.h) copies the same way but tests
// the sizes from the longest down: for the ten thousand names of a
// program at the limits that order costs 0.1 M instructions more.
char* PutName(char* at, std::string_view name) {
  static_assert(kSymbolNameLength <= 16);
  const char* from = name.data();
  std::size_t size = name.size();
  if (size - 4 < 4) [[likely]] {
    std::memcpy(at, from, 4);
    std::memcpy(at + size - 4, from + size - 4, 4);
  } else if (size >= 8) {
    std::memcpy(at, from, 8);
    std::memcpy(at + size - 8, from + size - 8, 8);
  } else if (size != 0) {
    at[0] = from[0];
    at[size / 2] = from[size / 2];
    at[size - 1] = from[size - 1];
  }
  return at + size;
}

char* PutLineEnd(char* at) {
  static constexpr std::array<char, 2> kCrLf{'\r', '\n'};
  std::memcpy(at, kCrLf.data(), kCrLf.size());
  return at + kCrLf.size();
}

// Where each column ends, and two blanks later the next begins. A name
// holds no more characters than count, so no column moves past its own.
constexpr std::size_t kKindColumn = kSymbolNameLength;
constexpr std::size_t kValueColumn = kKindColumn + 2 + kKindWidth;
constexpr std::size_t kMarksColumn = kValueColumn + 2 + 7;
constexpr std::size_t kDefinitionColumn = kMarksColumn + 2 + 5;
constexpr std::size_t kByValueNameColumn = 7;
constexpr std::size_t kByValueKindColumn = 9 + kSymbolNameLength;

// What a name's line holds between its name and its definition's place,
// for each kind and whether anything uses the name: the kind word, the
// value's "H" after the room for its digits, the mark "N" of a name nothing
// uses, each padded to the next column. One copy writes it all but the
// digits; the rare mark "P" of a name spelt in more than one way goes
// after it, behind the place of the "N".
constexpr std::size_t kMiddleSize = kDefinitionColumn + 2 - kKindColumn;
constexpr std::size_t kUnusedMark = kMarksColumn + 2;

constexpr auto kMiddleTexts = [] {
  std::array<std::array<char, kMiddleSize>, kKindWords.size() * 2> middles{};
  for (std::size_t kind = 0; kind < kKindWords.size(); ++kind) {
    for (std::size_t unused = 0; unused < 2; ++unused) {
      std::array<char, kMiddleSize>& middle = middles[kind * 2 + unused];
      for (char& c : middle) c = ' ';
      for (std::size_t k = 0; k < kKindWords[kind].size(); ++k) middle[2 + k] = kKindWords[kind][k];
      middle[kValueColumn + 2 - kKindColumn + 4] = 'H';
      if (unused != 0) middle[kUnusedMark - kKindColumn] = 'N';
    }
  }
  return middles;
}();

// A line of the table by value for each kind, all but the value's digits
// and the name: the "H" after the digits, blanks up to the kind word, the
// word and the line end. One copy writes it, and its size says where the
// next line starts.
constexpr std::size_t kByValueLineCopy = 32;
constexpr std::size_t kByValueNameAt = kByValueNameColumn + 2;

constexpr auto kByValueLines = [] {
  std::array<std::array<char, kByValueLineCopy>, kKindWords.size()> lines{};
  for (std::size_t kind = 0; kind < kKindWords.size(); ++kind) {
    std::array<char, kByValueLineCopy>& line = lines[kind];
    for (char& c : line) c = ' ';
    line[4] = 'H';
    std::size_t at = kByValueKindColumn + 2;
    for (char c : kKindWords[kind]) line[at++] = c;
    for (std::size_t k = 0; k < kLineEnd.size; ++k) line[at++] = kLineEnd.text[k];
  }
  return lines;
}();
constexpr auto kByValueLineSizes = [] {
  std::array<std::uint8_t, kKindWords.size()> sizes{};
  for (std::size_t kind = 0; kind < kKindWords.size(); ++kind) {
    sizes[kind] = static_cast<std::uint8_t>(kByValueKindColumn + 2 + kKindWords[kind].size() + kLineEnd.size);
  }
  return sizes;
}();
static_assert(kByValueKindColumn + 2 + std::max({kKindWords[0].size(), kKindWords[1].size(), kKindWords[2].size()}) +
                  kLineEnd.size <=
              kByValueLineCopy);

// A line is its texts, each followed by blanks that reach the next column
// even after a text of no characters: a name's or a value's blanks, a kind
// word's own.
static_assert(kBlanks.size() >= kKindColumn);
static_assert(kByValueNameAt + kSymbolNameLength <= kByValueKindColumn);

// A listed name for the table by value, in eight bytes: a program at the
// limits has ten thousand. The names are the tables' own, each table one
// array that outlives the writer (symbols/cross_reference.h), so a name is
// held by where it stands from the first one met of its kind, which is in
// the same table.
struct ValueRow {
  std::int32_t name;
  std::uint16_t value;
  SymbolKind kind;
  std::uint8_t length;
};
static_assert(sizeof(ValueRow) == 8);

// The rows are numbered in 16 bits: there are no more than the entries
// of both tables.
using RowNumber = std::uint16_t;
static_assert(2 * kSymbolCapacity <= 0x10000);

// The listed names for the table by value, counted by each byte of their
// value as they come.
class ValueRows {
 public:
  // Room for as many as both tables hold, taken once and left unset:
  // pages never written take no memory, where growing would copy the rows
  // each time and hold the old ones beside the new.
  ValueRows() : rows_(std::make_unique_for_overwrite<ValueRow[]>(2 * kSymbolCapacity)), end_(rows_.get()) {}

  void Add(const CrossReferencedName& name) {
    const char*& first = firstNames_[static_cast<std::size_t>(name.kind)];
    if (first == nullptr) first = name.name.data();
    *end_++ = {static_cast<std::int32_t>(name.name.data() - first), name.value, name.kind,
               static_cast<std::uint8_t>(name.name.size())};
    ++low_[name.value & 0xFF];
    ++high_[name.value >> 8];
  }

  const ValueRow& operator[](RowNumber number) const { return rows_[number]; }

  // What a line of each kind is built from: its text, where its names are
  // counted from and its size, side by side.
  struct KindLine {
    std::array<char, kByValueLineCopy> text;
    const char* firstName;
    std::size_t size;
  };
  std::array<KindLine, kKindWords.size()> KindLines() const {
    std::array<KindLine, kKindWords.size()> lines{};
    for (std::size_t kind = 0; kind < lines.size(); ++kind) {
      lines[kind] = {kByValueLines[kind], firstNames_[kind], kByValueLineSizes[kind]};
    }
    return lines;
  }

  // The rows' numbers ordered by value, rows of one value in their order:
  // sorted a byte at a time, the low byte first.
  std::vector<RowNumber> Order() {
    std::uint32_t lowStart = 0;
    std::uint32_t highStart = 0;
    for (std::size_t b = 0; b < 256; ++b) {
      lowStart += std::exchange(low_[b], lowStart);
      highStart += std::exchange(high_[b], highStart);
    }
    auto count = static_cast<std::size_t>(end_ - rows_.get());
    std::vector<RowNumber> byLow(count);
    for (std::size_t i = 0; i < count; ++i) byLow[low_[rows_[i].value & 0xFF]++] = static_cast<RowNumber>(i);
    std::vector<RowNumber> order(count);
    for (RowNumber i : byLow) order[high_[rows_[i].value >> 8]++] = i;
    return order;
  }

 private:
  std::unique_ptr<ValueRow[]> rows_;
  ValueRow* end_;  // after the last row
  std::array<const char*, kKindWords.size()> firstNames_{};
  std::array<std::uint32_t, 256> low_{};
  std::array<std::uint32_t, 256> high_{};
};

// The texts that hold a file's name, each written by one copy of a fixed
// size where it fits: the middle of a name's line (kMiddleTexts) with the
// definition's "FILE:" after it, for each kind and whether the name is
// used; "    uzycia: FILE: " that starts the line of a name's uses; and
// " FILE: " before the first line number of the file among places. Each
// is followed by as many readable bytes as its copy takes.
class FileTexts {
 public:
  // The copies' sizes: a line's middle and the name of a file of up to
  // 17 characters, the start of a uses line with one of up to 18.
  static constexpr std::size_t kMiddleAndFileCopy = 48;
  static constexpr std::size_t kUsesStartCopy = kFileCopy;

  explicit FileTexts(const std::vector<std::string>& files) {
    std::vector<Stretch> definitions;
    std::vector<Stretch> usesStarts;
    std::vector<Stretch> uses;
    const std::string_view label(kUsesLabel.text.data(), kUsesLabel.size);
    for (const std::string& name : files) {
      longestUse_ = std::max(longestUse_, name.size() + 3);
      longestDefinition_ = std::max(longestDefinition_, name.size() + 1);
      for (const std::array<char, kMiddleSize>& middle : kMiddleTexts) {
        definitions.push_back(Add({{middle.data(), middle.size()}, name, ":"}));
      }
      usesStarts.push_back(Add({label, ": ", name, ": "}));
      uses.push_back(Add({" ", name, ": "}));
    }
    definitions_ = Placed(definitions);
    usesStarts_ = Placed(usesStarts);
    uses_ = Placed(uses);
  }

  // From a name's line's middle, for the name of `kind`, used or not and
  // defined in `file`, to the definition's line number.
  char* PutMiddle(char* at, std::uint32_t file, SymbolKind kind, bool used) const {
    std::size_t middle = static_cast<std::size_t>(kind) * 2 + (used ? 0 : 1);
    return Put<kMiddleAndFileCopy>(at, definitions_[file * kKindWords.size() * 2 + middle]);
  }
  char* PutUsesStart(char* at, std::uint32_t file) const { return Put<kUsesStartCopy>(at, usesStarts_[file]); }
  char* PutUse(char* at, std::uint32_t file) const { return Put<kFileCopy>(at, uses_[file]); }
  std::size_t UseSize(std::uint32_t file) const { return uses_[file].size; }
  std::size_t LongestDefinition() const { return longestDefinition_; }
  std::size_t LongestUse() const { return longestUse_; }

 private:
  struct Entry {
    const char* text;
    std::size_t size;
  };
  // Where a text stands among the characters, while they grow.
  struct Stretch {
    std::size_t start;
    std::size_t size;
  };

  // The text of the pieces, where it starts among the characters and its
  // size.
  Stretch Add(std::initializer_list<std::string_view> pieces) {
    std::size_t start = characters_.size();
    for (std::string_view piece : pieces) characters_ += piece;
    std::size_t size = characters_.size() - start;
    characters_.append(kMiddleAndFileCopy, ' ');
    return {start, size};
  }

  // The texts pointed to, once the characters stand where they stay.
  std::vector<Entry> Placed(const std::vector<Stretch>& stretches) const {
    std::vector<Entry> texts;
    texts.reserve(stretches.size());
    for (const Stretch& stretch : stretches) texts.push_back({characters_.data() + stretch.start, stretch.size});
    return texts;
  }

  template <std::size_t kCopySize>
  static char* Put(char* at, const Entry& entry) {
    if (entry.size <= kCopySize) {
      std::memcpy(at, entry.text, kCopySize);
    } else {
      std::memcpy(at, entry.text, entry.size);
    }
    return at + entry.size;
  }

  std::string characters_;
  std::vector<Entry> definitions_;
  std::vector<Entry> usesStarts_;
  std::vector<Entry> uses_;
  std::size_t longestUse_ = 0;
  std::size_t longestDefinition_ = 0;
};

// Where a writer's lines go: the next byte, and the last one a name's
// lines may start at, in room that holds them all and their copies beyond.
// Held in a local of the writing loop and handed in and out by value:
// members would be read again after every byte written, which may be any
// of them.
struct Room {
  char* at;
  char* limit;
};

// The file's lines, each built where it goes in the output's buffer: a
// program at the limits has tens of thousands of them. The room is taken
// many lines at a time, so that a name's lines mostly cost one comparison
// of where they start with the limit.
// No line ends in a blank, for every gap stands before a column that
// holds text.
class SymbolFileWriter {
 public:
  SymbolFileWriter(OutputFile& file, const std::vector<std::string>& files)
      : file_(file), files_(files),
        // A name's line as long as the longest definition's, or its
        // middle's copy where that reaches further, and the first line of
        // its uses.
        nameRoom_(std::max(kDefinitionColumn + 2 + files_.LongestDefinition() + 10 + kLineEnd.size + kFileCopy,
                           kKindColumn + FileTexts::kMiddleAndFileCopy) +
                  PlacesRoom(kUsesLabel, "")) {}

  Room Header(std::string_view inputFileName) {
    constexpr std::string_view kNotes =
        "Uwagi: N - nazwa nieuzywana, P - nazwa zapisana na kilka sposobow (liczy sie 10 znakow)\r\n"
        "\r\n"
        "Symbole wedlug nazw:\r\n"
        "\r\n";
    char* at = file_.Room(inputFileName.size() + kNotes.size() + kLongestFixedLine + 32);
    at = PutText(PutText(PutText(at, "Tablica symboli: \""), inputFileName), "\"\r\n");
    char* start = PutText(at, kNotes);
    at = PadTo(start, PutText(start, "Nazwa"), kKindColumn);
    at = PadTo(start, PutText(at, "Rodzaj"), kValueColumn);
    at = PadTo(start, PutText(PutText(at, "Wartosc"), "  Uwagi"), kDefinitionColumn);
    return Renew(PutLineEnd(PutText(at, "Definicja")));
  }

  // A name's line and the line of its uses (when it has any); each
  // spelling's line after them.
  [[gnu::always_inline]] Room Name(Room room, const CrossReferencedName& name) {
    if (room.at > room.limit) [[unlikely]] room = Renew(room.at);
    char* start = room.at;
    room.at = NameLine(start, name);
    if (name.Used()) room = Uses(room, name.uses);
    if (name.spellings.size() > 1) [[unlikely]] {
      start[kUnusedMark + (name.Used() ? 0 : 1)] = 'P';
      room = Spellings(room.at, name.spellings);
    }
    return room;
  }

  void ByValue(char* at, ValueRows& rows) {
    char* start = PutText(Ensure(at, kLongestFixedLine + 32), "\r\nSymbole wedlug wartosci:\r\n\r\n");
    at = PadTo(start, PutText(start, "Wartosc"), kByValueNameColumn);
    at = PadTo(start, PutText(at, "Nazwa"), kByValueKindColumn);
    at = PutLineEnd(PutText(at, "Rodzaj"));
    // The lines go out in batches, each in one room: every line at most
    // this long, and the last one's copies beyond it.
    constexpr std::size_t kLongestLine = kByValueKindColumn + 2 + kKindWidth + kLineEnd.size;
    std::vector<RowNumber> order = rows.Order();
    const std::array<ValueRows::KindLine, kKindWords.size()> lines = rows.KindLines();
    for (std::size_t first = 0; first < order.size(); first += kByValueBatch) {
      std::size_t last = std::min(order.size(), first + kByValueBatch);
      at = Ensure(at, (last - first) * kLongestLine + kCopy);
      for (std::size_t i = first; i < last; ++i) at = ByValueLine(at, lines.data(), rows[order[i]]);
    }
    file_.Keep(at);
    file_.Close();
  }

 private:
  // A header line or a line of the table by value, without its name, and
  // what its copies write beyond.
  static constexpr std::size_t kLongestFixedLine = 96;

  static constexpr std::size_t kByValueBatch = 128;

  // The room taken at a time for names' lines: a program at the limits
  // takes it some seventy times.
  static constexpr std::size_t kNamesRoom = 16384;

  // Room for `size` bytes from `at`, where the last line written ends.
  char* Ensure(char* at, std::size_t size) {
    file_.Keep(at);
    return file_.Room(size);
  }

  // Room for names' lines from `at` on.
  [[gnu::noinline]] Room Renew(char* at) {
    char* start = Ensure(at, kNamesRoom + nameRoom_);
    return {start, start + kNamesRoom};
  }

  // The row is a copy, held in a register: through a reference it would
  // be read again after each byte written.
  static char* ByValueLine(char* start, const ValueRows::KindLine* lines, ValueRow row) {
    const ValueRows::KindLine& line = lines[static_cast<std::size_t>(row.kind)];
    std::memcpy(start, line.text.data(), kByValueLineCopy);
    PutHexWord(start, row.value);
    PutName(start + kByValueNameAt, {line.firstName + row.name, row.length});
    return start + line.size;
  }

  char* NameLine(char* start, const CrossReferencedName& name) const {
    std::memcpy(start, kBlanks.data(), kBlanks.size());
    PutName(start, name.name);
    char* at = files_.PutMiddle(start + kKindColumn, name.definition.file, name.kind, name.Used());
    PutHexWord(start + kValueColumn + 2, name.value);
    return PutLineEnd(PutDecimal(at, name.definition.line));
  }

  // A line of places is full at the width, or holds one place past the
  // continuation whatever its width; then a ';' and the line end.
  std::size_t PlacesRoom(const FixedText& label, std::string_view detail) const {
    return std::max(kLineWidth, label.size + detail.size() + 2 + files_.LongestUse() + 10) + 3 + kFileCopy;
  }

  // "    uzycia: FILE: 3 7 9; OTHER: 2" from `room.at`. The first line
  // always has room.
  [[gnu::always_inline]] Room Uses(Room room, std::span<const SourcePlace> places) {
    char* lineEnd = room.at + kLineWidth;
    SourcePlace first = places.front();
    room.at = PutDecimal(files_.PutUsesStart(room.at, first.file), first.line);
    return MorePlaces(room, lineEnd, kUsesLabel, "", first, places.subspan(1));
  }

  // Each spelling's line of places, "    pisownia TEXT: FILE: 3 7".
  [[gnu::noinline]] Room Spellings(char* at, std::span<const Spelling> spellings) {
    Room room{at, nullptr};
    for (const Spelling& spelling : spellings) {
      room.at = Ensure(room.at, PlacesRoom(kSpellingLabel, spelling.text));
      char* lineEnd = room.at + kLineWidth;
      room.at = PutShortText(Put(room.at, kSpellingLabel), spelling.text);
      *room.at++ = ':';
      if (spelling.places.empty()) {
        room.at = PutLineEnd(room.at);
        continue;
      }
      SourcePlace first = spelling.places.front();
      room.at = PutDecimal(files_.PutUse(room.at, first.file), first.line);
      room = MorePlaces(room, lineEnd, kSpellingLabel, spelling.text, first, spelling.places.subspan(1));
    }
    // The next name takes room of its own.
    room.limit = room.at - 1;
    return room;
  }

  // The places after the first one, `previous`, on a line of "label
  // detail:" (which ends at `lineEnd`), each line once, wrapped at the
  // width under the first line number, and the line end; gives where the
  // lines end.
  [[gnu::always_inline]] Room MorePlaces(Room room, char* lineEnd, const FixedText& label, std::string_view detail,
                                         SourcePlace previous, std::span<const SourcePlace> places) {
    std::size_t continuation = label.size + detail.size() + 2;
    char* at = room.at;
    for (const SourcePlace& place : places) {
      if (place == previous) [[unlikely]] continue;
      bool sameFile = place.file == previous.file;
      previous = place;
      // Mostly a place is in the file of the one before, with a number of
      // a few digits, and fits the line: written, then moved to the next
      // line when it does not.
      if (sameFile && place.line < kQuickNumbers) [[likely]] {
        *at = ' ';
        char* end = at + 1 + PutQuickDigits(at + 1, place.line);
        if (end > lineEnd) [[unlikely]] {
          room = NextPlacesLine(at, label, detail);
          at = room.at;
          lineEnd = at + kLineWidth - (continuation - 1);
          *at = ' ';
          end = at + 1 + PutQuickDigits(at + 1, place.line);
        }
        at = end;
        continue;
      }
      if (!sameFile) *at++ = ';';
      std::size_t width = DecimalDigits(place.line) + (sameFile ? 1 : files_.UseSize(place.file));
      if (at + width > lineEnd && at > lineEnd - kLineWidth + continuation) {
        room = NextPlacesLine(at, label, detail);
        at = room.at;
        lineEnd = at + kLineWidth - (continuation - 1);
      }
      if (sameFile) {
        *at++ = ' ';
      } else {
        at = files_.PutUse(at, place.file);
      }
      at = PutDecimal(at, place.line);
    }
    room.at = PutLineEnd(at);
    return room;
  }

  // Ends a line of places and gives where the next one's first place goes,
  // under the first line number, in room for that line; a name's lines
  // after it take room of their own.
  [[gnu::noinline]] Room NextPlacesLine(char* at, const FixedText& label, std::string_view detail) {
    std::size_t indent = label.size + detail.size() + 1;
    char* start = Ensure(PutLineEnd(at), PlacesRoom(label, detail));
    if (indent <= kBlanks.size()) {
      std::memcpy(start, kBlanks.data(), kBlanks.size());
    } else {
      std::memset(start, ' ', indent);
    }
    return {start + indent, start};
  }

  OutputFile& file_;
  FileTexts files_;
  std::size_t nameRoom_;
};

}  // namespace

void WriteSymbolFile(OutputFile& file, const CrossReference& references, std::string_view inputFileName) {
  SymbolFileWriter writer(file, references.Files());
  Room room = writer.Header(inputFileName);
  ValueRows rows;
  references.ForEachName([&](const CrossReferencedName& name) {
    if (!Listed(name)) return;
    rows.Add(name);
    room = writer.Name(room, name);
  });
  writer.ByValue(room.at, rows);
}

}  // namespace tevron
