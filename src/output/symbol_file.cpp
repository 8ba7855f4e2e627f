#include "output/symbol_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "common/hex.h"
#include "symbols/symbol_table.h"

namespace tevron {
namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kKindWidth = 10;
constexpr const char* kIndent = "    ";

const char* KindWord(SymbolKind kind) {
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

// The file's lines, each built in one buffer that only grows: a program at
// the limits has tens of thousands of them.
class SymbolFileText {
 public:
  SymbolFileText(OutputFile& file, const std::vector<std::string>& files)
      : file_(file), files_(files), line_(256, ' ') {}

  SymbolFileText& operator<<(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  SymbolFileText& operator<<(char character) {
    *Room(1) = character;
    ++used_;
    return *this;
  }
  SymbolFileText& Number(std::uint32_t value) {
    char* at = Room(10);
    used_ = static_cast<std::size_t>(std::to_chars(at, at + 10, value).ptr - line_.data());
    return *this;
  }
  SymbolFileText& Value(std::uint16_t value) {
    char* at = Room(5);
    PutHex(at, value, 4);
    at[4] = 'H';
    used_ += 5;
    return *this;
  }
  SymbolFileText& Blanks(std::size_t count) {
    std::memset(Room(count), ' ', count);
    used_ += count;
    return *this;
  }
  // Blanks up to the column, and two more.
  SymbolFileText& Column(std::size_t column) { return Blanks(std::max(used_, column) + 2 - used_); }
  SymbolFileText& Place(const SourcePlace& place) { return (*this << files_[place.file] << ':').Number(place.line); }

  // Ends the line without its trailing blanks.
  void End() {
    while (used_ != 0 && line_[used_ - 1] == ' ') --used_;
    *this << "\r\n";
    file_.Write({line_.data(), used_});
    used_ = 0;
  }
  void Line(std::string_view text) { (*this << text).End(); }

  // "label: FILE: 3 7 9; OTHER: 2", each line once, wrapped at the width
  // under the first line number.
  void Places(std::string_view label, std::string_view detail, const std::vector<SourcePlace>& places) {
    *this << kIndent << label << detail << ':';
    std::size_t continuation = used_ + 1;
    std::uint32_t file = UINT32_MAX;
    const SourcePlace* last = nullptr;
    char digits[10];
    for (const SourcePlace& place : places) {
      if (last != nullptr && *last == place) continue;
      last = &place;
      std::string_view number(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, place.line).ptr - digits));
      bool newFile = place.file != file;
      if (newFile && file != UINT32_MAX) *this << ';';
      std::size_t width = 1 + number.size() + (newFile ? files_[place.file].size() + 2 : 0);
      if (used_ + width > kLineWidth && used_ > continuation) {
        End();
        Blanks(continuation - 1);
      }
      *this << ' ';
      if (newFile) *this << files_[place.file] << ": ";
      *this << number;
      file = place.file;
    }
    End();
  }

 private:
  // Where `size` more characters go.
  char* Room(std::size_t size) {
    if (used_ + size > line_.size()) line_.resize(2 * (used_ + size));
    return line_.data() + used_;
  }

  OutputFile& file_;
  const std::vector<std::string>& files_;
  std::string line_;
  std::size_t used_ = 0;
};

// Twelve bytes: a program at the limits has thousands.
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

void WriteName(SymbolFileText& text, const CrossReferencedName& name) {
  (text << name.name).Column(kKindColumn) << KindWord(name.kind);
  text.Column(kValueColumn).Value(name.value).Column(kMarksColumn) << Marks(name);
  text.Column(kDefinitionColumn).Place(name.definition).End();
  if (name.Used()) text.Places("uzycia", "", name.uses);
  if (name.spellings.size() < 2) return;
  for (const Spelling& spelling : name.spellings) text.Places("pisownia ", spelling.text, spelling.places);
}

void WriteByValue(SymbolFileText& text, std::vector<ValueRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ValueRow& a, const ValueRow& b) { return a.value < b.value; });
  text.Line("Symbole wedlug wartosci:");
  text.Line("");
  (text << "Wartosc").Column(7) << "Nazwa";
  text.Column(9 + kSymbolNameLength) << "Rodzaj";
  text.End();
  for (const ValueRow& row : rows) {
    text.Value(row.value).Column(7) << row.Name();
    text.Column(9 + kSymbolNameLength) << KindWord(row.kind);
    text.End();
  }
}

}  // namespace

void WriteSymbolFile(OutputFile& file, const CrossReference& references, std::string_view inputFileName) {
  SymbolFileText text(file, references.Files());
  (text << "Tablica symboli: \"" << inputFileName << "\"").End();
  text.Line("Uwagi: N - nazwa nieuzywana, P - nazwa zapisana na kilka sposobow (liczy sie 10 znakow)");
  text.Line("");
  text.Line("Symbole wedlug nazw:");
  text.Line("");
  (text << "Nazwa").Column(kKindColumn) << "Rodzaj";
  text.Column(kValueColumn) << "Wartosc";
  (text << "  Uwagi").Column(kDefinitionColumn) << "Definicja";
  text.End();
  std::vector<ValueRow> rows;
  references.ForEachName([&](const CrossReferencedName& name) {
    if (!Listed(name)) return;
    WriteName(text, name);
    rows.push_back({name.name.data(), static_cast<std::uint8_t>(name.name.size()), name.kind, name.value});
  });
  text.Line("");
  WriteByValue(text, rows);
  file.Close();
}

}  // namespace tevron
