#include "output/symbol_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/hex.h"
#include "symbols/symbol_table.h"

namespace tevron {
namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kKindWidth = 10;
constexpr std::string_view kIndent = "    ";
constexpr std::string_view kLineEnd = "\r\n";

// Every gap between two columns of a line is narrower than this, so one
// copy of a constant pads it, whatever its width.
constexpr std::string_view kBlanks = "                ";

std::string_view KindWord(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::kLabel: return "etykieta";
    case SymbolKind::kEqu: return "EQU";
    case SymbolKind::kDefinition: return "definicja";
  }
  return "";
}

// "N": a label or EQU that nothing uses; "P": spelt in more than one way.
std::string_view Marks(const CrossReferencedName& name) {
  bool several = name.spellings.size() > 1;
  if (!name.Used()) return several ? "NP" : "N";
  return several ? "P" : "";
}

// A definition-file name appears only when the source uses it.
bool Listed(const CrossReferencedName& name) { return name.kind != SymbolKind::kDefinition || name.Used(); }

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Blanks after `at` up to the column counted from `start`, and two more.
// The room of every line holds kBlanks beyond its text.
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

// Line numbers of a program at the limits have five digits at most.
std::size_t DecimalDigits(std::uint32_t value) {
  if (value < 10) return 1;
  if (value < 100) return 2;
  if (value < 1000) return 3;
  if (value < 10000) return 4;
  if (value < 100000) return 5;
  std::size_t count = 6;
  for (value /= 1000000; value != 0; value /= 10) ++count;
  return count;
}

// Writes the `count` digits of `value` (its DecimalDigits) at `at`, two at
// a time from the last.
char* PutDecimal(char* at, std::uint32_t value, std::size_t count) {
  char* end = at + count;
  char* out = end;
  while (value >= 100) {
    out -= 2;
    std::memcpy(out, &kDecimalPairs[2 * (value % 100)], 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(out - 2, &kDecimalPairs[2 * value], 2);
  } else {
    out[-1] = static_cast<char>('0' + value);
  }
  return end;
}

char* PutValue(char* at, std::uint16_t value) {
  at = PutHex(at, value, 4);
  *at++ = 'H';
  return at;
}

// A few bytes each: a program at the limits has thousands.
struct ValueRow {
  const char* name;
  std::uint8_t length;
  SymbolKind kind;
  std::uint16_t value;

  std::string_view Name() const { return {name, length}; }
};

constexpr std::size_t kKindColumn = kSymbolNameLength;
constexpr std::size_t kValueColumn = kKindColumn + 2 + kKindWidth;
constexpr std::size_t kMarksColumn = kValueColumn + 2 + 7;
constexpr std::size_t kDefinitionColumn = kMarksColumn + 2 + 5;
constexpr std::size_t kByValueNameColumn = 7;
constexpr std::size_t kByValueKindColumn = 9 + kSymbolNameLength;

// The file's lines, each built where it goes in the output's buffer: a
// program at the limits has tens of thousands of them. No line ends in a
// blank, for every gap stands before a column that holds text.
class SymbolFileWriter {
 public:
  SymbolFileWriter(OutputFile& file, const std::vector<std::string>& files) : file_(file), files_(files) {
    prefixes_.reserve(files.size());
    for (const std::string& name : files) {
      prefixes_.push_back(" " + name + ": ");
      longestPrefix_ = std::max(longestPrefix_, prefixes_.back().size());
    }
  }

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
    char* at = PadTo(start, Put(start, "Nazwa"), kKindColumn);
    at = PadTo(start, Put(at, "Rodzaj"), kValueColumn);
    at = PadTo(start, Put(Put(at, "Wartosc"), "  Uwagi"), kDefinitionColumn);
    End(Put(at, "Definicja"));
  }

  void Name(const CrossReferencedName& name) {
    std::string_view definitionFile = files_[name.definition.file];
    char* start = file_.Room(name.name.size() + kDefinitionColumn + 2 + definitionFile.size() + 16 + kBlanks.size());
    char* at = PadTo(start, Put(start, name.name), kKindColumn);
    at = PadTo(start, Put(at, KindWord(name.kind)), kValueColumn);
    at = PadTo(start, PutValue(at, name.value), kMarksColumn);
    at = PadTo(start, Put(at, Marks(name)), kDefinitionColumn);
    at = Put(at, definitionFile);
    *at++ = ':';
    End(PutDecimal(at, name.definition.line, DecimalDigits(name.definition.line)));
    if (name.Used()) Places("uzycia", "", name.uses);
    if (name.spellings.size() < 2) return;
    for (const Spelling& spelling : name.spellings) Places("pisownia ", spelling.text, spelling.places);
  }

  void ByValue(const std::vector<ValueRow>& rows) {
    file_.Write("\r\nSymbole wedlug wartosci:\r\n\r\n");
    char* start = file_.Room(kLongestFixedLine);
    char* at = PadTo(start, Put(start, "Wartosc"), kByValueNameColumn);
    at = PadTo(start, Put(at, "Nazwa"), kByValueKindColumn);
    End(Put(at, "Rodzaj"));
    for (std::uint32_t index : ValueOrder(rows)) {
      const ValueRow& row = rows[index];
      start = file_.Room(kByValueKindColumn + 2 + row.length + kLongestFixedLine);
      at = PadTo(start, PutValue(start, row.value), kByValueNameColumn);
      at = PadTo(start, Put(at, row.Name()), kByValueKindColumn);
      End(Put(at, KindWord(row.kind)));
    }
  }

 private:
  // A header line or a line of the table by value, without its name, and
  // its blanks beyond.
  static constexpr std::size_t kLongestFixedLine = 96;

  void End(char* at) { file_.Keep(Put(at, kLineEnd)); }

  // "label: FILE: 3 7 9; OTHER: 2", each line once, wrapped at the width
  // under the first line number.
  void Places(std::string_view label, std::string_view detail, const std::vector<SourcePlace>& places) {
    std::size_t continuation = kIndent.size() + label.size() + detail.size() + 2;
    // A line is full at the width, or holds one place past the
    // continuation whatever its width; then a ';' and the line end.
    std::size_t room = std::max(kLineWidth, continuation + longestPrefix_ + 10) + 3 + kBlanks.size();
    char* start = file_.Room(room);
    char* at = Put(Put(Put(start, kIndent), label), detail);
    *at++ = ':';
    std::uint32_t file = UINT32_MAX;
    const SourcePlace* last = nullptr;
    for (const SourcePlace& place : places) {
      if (last != nullptr && *last == place) continue;
      last = &place;
      std::size_t digits = DecimalDigits(place.line);
      bool newFile = place.file != file;
      if (newFile && file != UINT32_MAX) *at++ = ';';
      std::size_t width = digits + (newFile ? prefixes_[place.file].size() : 1);
      auto used = static_cast<std::size_t>(at - start);
      if (used + width > kLineWidth && used > continuation) {
        End(at);
        start = file_.Room(room);
        at = start + continuation - 1;
        std::memset(start, ' ', continuation - 1);
      }
      if (newFile) {
        at = Put(at, prefixes_[place.file]);
      } else {
        *at++ = ' ';
      }
      at = PutDecimal(at, place.line, digits);
      file = place.file;
    }
    End(at);
  }

  // The rows' numbers ordered by value, rows of one value in their order:
  // sorted a byte at a time, the low byte first.
  static std::vector<std::uint32_t> ValueOrder(const std::vector<ValueRow>& rows) {
    std::array<std::uint32_t, 256> low{};
    std::array<std::uint32_t, 256> high{};
    for (const ValueRow& row : rows) {
      ++low[row.value & 0xFF];
      ++high[row.value >> 8];
    }
    std::uint32_t lowStart = 0;
    std::uint32_t highStart = 0;
    for (std::size_t b = 0; b < 256; ++b) {
      lowStart += std::exchange(low[b], lowStart);
      highStart += std::exchange(high[b], highStart);
    }
    std::vector<std::uint32_t> byLow(rows.size());
    for (std::uint32_t i = 0; i < rows.size(); ++i) byLow[low[rows[i].value & 0xFF]++] = i;
    std::vector<std::uint32_t> order(rows.size());
    for (std::uint32_t i : byLow) order[high[rows[i].value >> 8]++] = i;
    return order;
  }

  OutputFile& file_;
  const std::vector<std::string>& files_;
  // " FILE: ", which starts a file's places.
  std::vector<std::string> prefixes_;
  std::size_t longestPrefix_ = 0;
};

}  // namespace

void WriteSymbolFile(OutputFile& file, const CrossReference& references, std::string_view inputFileName) {
  SymbolFileWriter writer(file, references.Files());
  writer.Header(inputFileName);
  std::vector<ValueRow> rows;
  references.ForEachName([&](const CrossReferencedName& name) {
    if (!Listed(name)) return;
    writer.Name(name);
    rows.push_back({name.name.data(), static_cast<std::uint8_t>(name.name.size()), name.kind, name.value});
  });
  writer.ByValue(rows);
  file.Close();
}

}  // namespace tevron
