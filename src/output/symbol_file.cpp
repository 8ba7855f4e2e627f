#include "output/symbol_file.h"

#include <algorithm>
#include <array>
#include <cstring>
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

const FixedText& KindWord(SymbolKind kind) {
  static constexpr std::array<FixedText, 3> kWords{Fixed("etykieta"), Fixed("EQU"), Fixed("definicja")};
  return kWords[static_cast<std::size_t>(kind)];
}

// "N": a label or EQU that nothing uses; "P": spelt in more than one way.
// Both places, blanks where a mark is not.
const char* Marks(bool used, bool several) {
  static constexpr std::array<char, 8> kMarks{' ', ' ', 'P', ' ', 'N', ' ', 'N', 'P'};
  return &kMarks[(used ? 0 : 4) + (several ? 2 : 0)];
}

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

// The two digits of every number below 100, side by side.
constexpr auto kDecimalPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// Every number below 1000 as four digits with leading zeros, and room to
// read four characters from any of them.
constexpr auto kDecimalQuads = [] {
  std::array<char, 4004> quads{};
  for (std::size_t n = 0; n < 1000; ++n) {
    quads[4 * n] = '0';
    quads[4 * n + 1] = static_cast<char>('0' + n / 100);
    quads[4 * n + 2] = static_cast<char>('0' + n / 10 % 10);
    quads[4 * n + 3] = static_cast<char>('0' + n % 10);
  }
  return quads;
}();

// The count of digits, told apart in the ranges PutDecimal writes in
// steps of their own.
std::size_t DecimalDigits(std::uint32_t value) {
  if (value < 1000) return 1 + (value >= 10 ? 1 : 0) + (value >= 100 ? 1 : 0);
  if (value < 100000) return 4 + (value >= 10000 ? 1 : 0);
  std::size_t count = 6;
  for (value /= 1000000; value != 0; value /= 10) ++count;
  return count;
}

// Writes the `count` digits of `value` (its DecimalDigits) at `at`, and
// may write up to four more after them. Line numbers of a program at the
// limits have five digits at most: the thousands and the rest are each
// copied from a table, the first characters of a copy skipped where they
// would be leading zeros.
char* PutDecimal(char* at, std::uint32_t value, std::size_t count) {
  if (value < 1000) {
    std::memcpy(at, &kDecimalQuads[4 * value + 4 - count], 4);
    return at + count;
  }
  if (value < 100000) {
    std::uint32_t thousands = value / 1000;
    std::memcpy(at, &kDecimalPairs[2 * thousands + 5 - count], 2);
    std::memcpy(at + count - 3, &kDecimalQuads[4 * (value - thousands * 1000) + 1], 4);
    return at + count;
  }
  char* end = at + count;
  for (char* out = end; out != at; value /= 10) *--out = static_cast<char>('0' + value % 10);
  return end;
}

char* PutValue(char* at, std::uint16_t value) {
  at = PutHexWord(at, value);
  *at = 'H';
  return at + 1;
}

// Where each column ends, and two blanks later the next begins.
constexpr std::size_t kKindColumn = kSymbolNameLength;
constexpr std::size_t kValueColumn = kKindColumn + 2 + kKindWidth;
constexpr std::size_t kMarksColumn = kValueColumn + 2 + 7;
constexpr std::size_t kDefinitionColumn = kMarksColumn + 2 + 5;
constexpr std::size_t kByValueNameColumn = 7;
constexpr std::size_t kByValueKindColumn = 9 + kSymbolNameLength;
constexpr std::size_t kValueSize = 5;

// A line is its texts, each followed by blanks that reach the next column
// even after a text of no characters: a name's or a value's blanks, a kind
// word's own.
static_assert(kBlanks.size() >= kKindColumn + 2);
static_assert(kKindColumn + 2 + kCopy >= kValueColumn + 2);
static_assert(kValueColumn + 2 + kValueSize + kBlanks.size() >= kDefinitionColumn + 2);
static_assert(kValueSize + kBlanks.size() >= kByValueNameColumn + 2);
static_assert(kByValueNameColumn + 2 + kBlanks.size() >= kByValueKindColumn + 2);

// A few bytes each: a program at the limits has thousands.
struct ValueRow {
  const char* name;
  std::uint8_t length;
  SymbolKind kind;
  std::uint16_t value;

  std::string_view Name() const { return {name, length}; }
};

// The listed names for the table by value, counted by each byte of their
// value as they come.
class ValueRows {
 public:
  void Add(const CrossReferencedName& name) {
    rows_.push_back({name.name.data(), static_cast<std::uint8_t>(name.name.size()), name.kind, name.value});
    ++low_[name.value & 0xFF];
    ++high_[name.value >> 8];
    longest_ = std::max(longest_, name.name.size());
  }

  const ValueRow& operator[](std::uint32_t index) const { return rows_[index]; }
  std::size_t Longest() const { return longest_; }

  // The rows' numbers ordered by value, rows of one value in their order:
  // sorted a byte at a time, the low byte first.
  std::vector<std::uint32_t> Order() {
    std::uint32_t lowStart = 0;
    std::uint32_t highStart = 0;
    for (std::size_t b = 0; b < 256; ++b) {
      lowStart += std::exchange(low_[b], lowStart);
      highStart += std::exchange(high_[b], highStart);
    }
    std::vector<std::uint32_t> byLow(rows_.size());
    for (std::uint32_t i = 0; i < rows_.size(); ++i) byLow[low_[rows_[i].value & 0xFF]++] = i;
    std::vector<std::uint32_t> order(rows_.size());
    for (std::uint32_t i : byLow) order[high_[rows_[i].value >> 8]++] = i;
    return order;
  }

 private:
  std::vector<ValueRow> rows_;
  std::array<std::uint32_t, 256> low_{};
  std::array<std::uint32_t, 256> high_{};
  std::size_t longest_ = 0;
};

// The texts of each file a line names, "FILE:" after a definition and
// " FILE: " before its first line number among uses, each followed by
// kFileCopy readable bytes.
class FileTexts {
 public:
  explicit FileTexts(const std::vector<std::string>& files) {
    for (const std::string& name : files) {
      longestUse_ = std::max(longestUse_, name.size() + 3);
      longestDefinition_ = std::max(longestDefinition_, name.size() + 1);
      definitions_.push_back(Add(name + ":"));
      uses_.push_back(Add(" " + name + ": "));
    }
  }

  char* PutDefinition(char* at, std::uint32_t file) const { return Put(at, definitions_[file]); }
  char* PutUse(char* at, std::uint32_t file) const { return Put(at, uses_[file]); }
  std::size_t UseSize(std::uint32_t file) const { return uses_[file].size; }
  std::size_t LongestDefinition() const { return longestDefinition_; }
  std::size_t LongestUse() const { return longestUse_; }

 private:
  struct Entry {
    std::size_t offset;
    std::size_t size;
  };

  Entry Add(const std::string& text) {
    Entry entry{characters_.size(), text.size()};
    characters_ += text;
    characters_.append(kFileCopy, ' ');
    return entry;
  }

  char* Put(char* at, const Entry& entry) const {
    const char* from = characters_.data() + entry.offset;
    if (entry.size <= kFileCopy) {
      std::memcpy(at, from, kFileCopy);
    } else {
      std::memcpy(at, from, entry.size);
    }
    return at + entry.size;
  }

  std::string characters_;
  std::vector<Entry> definitions_;
  std::vector<Entry> uses_;
  std::size_t longestUse_ = 0;
  std::size_t longestDefinition_ = 0;
};

// The file's lines, each built where it goes in the output's buffer: a
// program at the limits has tens of thousands of them. No line ends in a
// blank, for every gap stands before a column that holds text.
class SymbolFileWriter {
 public:
  SymbolFileWriter(OutputFile& file, const std::vector<std::string>& files)
      : file_(file), files_(files),
        // A name's line as long as the longest definition's (past a name
        // of the column's width), its copies beyond.
        nameRoom_(kDefinitionColumn + 2 + files_.LongestDefinition() + 10 + kLineEnd.size + kFileCopy),
        usesRoom_(PlacesRoom(kUsesLabel, "")) {}

  void Header(std::string_view inputFileName) {
    file_.Write("Tablica symboli: \"");
    file_.Write(inputFileName);
    file_.Write("\"\r\n");
    file_.Write(
        "Uwagi: N - nazwa nieuzywana, P - nazwa zapisana na kilka sposobow (liczy sie 10 znakow)\r\n"
        "\r\n"
        "Symbole wedlug nazw:\r\n"
        "\r\n");
    char* start = file_.Room(kLongestFixedLine);
    char* at = PadTo(start, PutText(start, "Nazwa"), kKindColumn);
    at = PadTo(start, PutText(at, "Rodzaj"), kValueColumn);
    at = PadTo(start, PutText(PutText(at, "Wartosc"), "  Uwagi"), kDefinitionColumn);
    End(PutText(at, "Definicja"));
  }

  // A name's line and the line of its uses (when it has any) share one
  // room; each spelling's line has its own.
  void Name(const CrossReferencedName& name) {
    std::size_t room = nameRoom_ + name.name.size() + (name.Used() ? usesRoom_ : 0);
    bool several = name.spellings.size() > 1;
    char* at = NameLine(file_.Room(room), name, several);
    if (name.Used()) at = Places(at, kUsesLabel, "", name.uses);
    file_.Keep(at);
    if (!several) return;
    for (const Spelling& spelling : name.spellings) {
      file_.Keep(Places(file_.Room(PlacesRoom(kSpellingLabel, spelling.text)), kSpellingLabel, spelling.text,
                        spelling.places));
    }
  }

  void ByValue(ValueRows& rows) {
    file_.Write("\r\nSymbole wedlug wartosci:\r\n\r\n");
    char* start = file_.Room(kLongestFixedLine);
    char* at = PadTo(start, PutText(start, "Wartosc"), kByValueNameColumn);
    at = PadTo(start, PutText(at, "Nazwa"), kByValueKindColumn);
    End(PutText(at, "Rodzaj"));
    // The lines go out in batches, each in one room: every line at most
    // as long as the longest name's, and the last one's copies beyond it.
    std::size_t shift = std::max(rows.Longest(), kSymbolNameLength) - kSymbolNameLength;
    std::size_t longestLine = kByValueKindColumn + 2 + shift + kKindWidth + kLineEnd.size;
    std::vector<std::uint32_t> order = rows.Order();
    for (std::size_t first = 0; first < order.size(); first += kByValueBatch) {
      std::size_t last = std::min(order.size(), first + kByValueBatch);
      at = file_.Room((last - first) * longestLine + kCopy);
      for (std::size_t i = first; i < last; ++i) at = Put(ByValueLine(at, rows[order[i]]), kLineEnd);
      file_.Keep(at);
    }
  }

 private:
  // A header line or a line of the table by value, without its name, and
  // what its copies write beyond.
  static constexpr std::size_t kLongestFixedLine = 96;

  static constexpr std::size_t kByValueBatch = 128;

  void End(char* at) { file_.Keep(Put(at, kLineEnd)); }

  static char* ByValueLine(char* start, const ValueRow& row) {
    std::memcpy(PutValue(start, row.value), kBlanks.data(), kBlanks.size());
    char* at = PutShortText(start + kByValueNameColumn + 2, row.Name());
    std::memcpy(at, kBlanks.data(), kBlanks.size());
    char* columns = start + (std::max<std::size_t>(row.length, kSymbolNameLength) - kSymbolNameLength);
    return Put(columns + kByValueKindColumn + 2, KindWord(row.kind));
  }

  // Past a name longer than the column, every column stands as much further.
  char* NameLine(char* start, const CrossReferencedName& name, bool several) const {
    char* at = PutShortText(start, name.name);
    std::memcpy(at, kBlanks.data(), kBlanks.size());
    char* columns = start + (std::max(name.name.size(), kKindColumn) - kKindColumn);
    Put(columns + kKindColumn + 2, KindWord(name.kind));
    std::memcpy(PutValue(columns + kValueColumn + 2, name.value), kBlanks.data(), kBlanks.size());
    std::memcpy(columns + kMarksColumn + 2, Marks(name.Used(), several), 2);
    at = files_.PutDefinition(columns + kDefinitionColumn + 2, name.definition.file);
    return Put(PutDecimal(at, name.definition.line, DecimalDigits(name.definition.line)), kLineEnd);
  }

  // A line of places is full at the width, or holds one place past the
  // continuation whatever its width; then a ';' and the line end.
  std::size_t PlacesRoom(const FixedText& label, std::string_view detail) const {
    return std::max(kLineWidth, label.size + detail.size() + 2 + files_.LongestUse() + 10) + 3 + kFileCopy;
  }

  // "label: FILE: 3 7 9; OTHER: 2", each line once, wrapped at the width
  // under the first line number; written from `start`, and gives where the
  // lines end.
  char* Places(char* start, const FixedText& label, std::string_view detail, std::span<const SourcePlace> places) {
    std::size_t continuation = label.size + detail.size() + 2;
    char* at = PutShortText(Put(start, label), detail);
    *at++ = ':';
    std::uint32_t file = UINT32_MAX;
    const SourcePlace* last = nullptr;
    for (const SourcePlace& place : places) {
      if (last != nullptr && *last == place) continue;
      last = &place;
      std::size_t digits = DecimalDigits(place.line);
      bool newFile = place.file != file;
      if (newFile && file != UINT32_MAX) *at++ = ';';
      std::size_t width = digits + (newFile ? files_.UseSize(place.file) : 1);
      auto used = static_cast<std::size_t>(at - start);
      if (used + width > kLineWidth && used > continuation) {
        End(at);
        start = file_.Room(PlacesRoom(label, detail));
        at = start + continuation - 1;
        if (continuation - 1 <= kBlanks.size()) {
          std::memcpy(start, kBlanks.data(), kBlanks.size());
        } else {
          std::memset(start, ' ', continuation - 1);
        }
      }
      if (newFile) {
        at = files_.PutUse(at, place.file);
      } else {
        *at++ = ' ';
      }
      at = PutDecimal(at, place.line, digits);
      file = place.file;
    }
    return Put(at, kLineEnd);
  }

  OutputFile& file_;
  FileTexts files_;
  std::size_t nameRoom_;
  std::size_t usesRoom_;
};

}  // namespace

void WriteSymbolFile(OutputFile& file, const CrossReference& references, std::string_view inputFileName) {
  SymbolFileWriter writer(file, references.Files());
  writer.Header(inputFileName);
  ValueRows rows;
  references.ForEachName([&](const CrossReferencedName& name) {
    if (!Listed(name)) return;
    writer.Name(name);
    rows.Add(name);
  });
  writer.ByValue(rows);
  file.Close();
}

}  // namespace tevron
