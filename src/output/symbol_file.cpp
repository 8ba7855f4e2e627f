#include "output/symbol_file.h"

#include <algorithm>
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

std::string ValueText(std::uint16_t value) {
  char digits[4];
  PutHex(digits, value, 4);
  return std::string(digits, 4) + "H";
}

std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  padded.resize(std::max(width, text.size()) + 2, ' ');
  return padded;
}

// "N": a label or EQU that nothing uses; "P": spelt in more than one way.
std::string Marks(const CrossReferencedName& name) {
  std::string marks;
  if (!name.Used()) marks += 'N';
  if (name.spellings.size() > 1) marks += 'P';
  return marks;
}

// A definition-file name appears only when the source uses it.
bool Listed(const CrossReferencedName& name) { return name.kind != SymbolKind::kDefinition || name.Used(); }

class SymbolFileText {
 public:
  SymbolFileText(OutputFile& file, const std::vector<std::string>& files) : file_(file), files_(files) {}

  void Line(std::string_view text) {
    std::string line(text);
    line.erase(line.find_last_not_of(' ') + 1);
    file_.Write(line + "\r\n");
  }

  // "label: FILE: 3 7 9; OTHER: 2", each line once, wrapped at the width
  // under the first line number.
  void Places(std::string_view label, const std::vector<SourcePlace>& places) {
    std::string line = std::string(kIndent) + std::string(label) + ":";
    std::size_t continuation = line.size() + 1;
    std::uint32_t file = UINT32_MAX;
    const SourcePlace* last = nullptr;
    for (const SourcePlace& place : places) {
      if (last != nullptr && *last == place) continue;
      last = &place;
      std::string word = std::to_string(place.line);
      if (place.file != file) {
        if (file != UINT32_MAX) line += ';';
        word = files_[place.file] + ": " + word;
        file = place.file;
      }
      if (line.size() + 1 + word.size() > kLineWidth && line.size() > continuation) {
        Line(line);
        line = std::string(continuation - 1, ' ');
      }
      line += " " + word;
    }
    Line(line);
  }

  std::string PlaceText(const SourcePlace& place) const {
    return files_[place.file] + ":" + std::to_string(place.line);
  }

 private:
  OutputFile& file_;
  const std::vector<std::string>& files_;
};

void WriteByName(SymbolFileText& text, const std::vector<const CrossReferencedName*>& names) {
  text.Line("Symbole wedlug nazw:");
  text.Line("");
  text.Line(Padded("Nazwa", kSymbolNameLength) + Padded("Rodzaj", kKindWidth) + "Wartosc  Uwagi  Definicja");
  for (const CrossReferencedName* name : names) {
    text.Line(Padded(name->name, kSymbolNameLength) + Padded(KindWord(name->kind), kKindWidth) +
              Padded(ValueText(name->value), 7) + Padded(Marks(*name), 5) + text.PlaceText(name->definition));
    if (name->Used()) text.Places("uzycia", name->uses);
    if (name->spellings.size() < 2) continue;
    for (const Spelling& spelling : name->spellings) text.Places("pisownia " + std::string(spelling.text), spelling.places);
  }
}

void WriteByValue(SymbolFileText& text, std::vector<const CrossReferencedName*> names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const CrossReferencedName* a, const CrossReferencedName* b) { return a->value < b->value; });
  text.Line("Symbole wedlug wartosci:");
  text.Line("");
  text.Line("Wartosc  " + Padded("Nazwa", kSymbolNameLength) + "Rodzaj");
  for (const CrossReferencedName* name : names) {
    text.Line(Padded(ValueText(name->value), 7) + Padded(name->name, kSymbolNameLength) + KindWord(name->kind));
  }
}

}  // namespace

void WriteSymbolFile(OutputFile& file, const CrossReference& references, std::string_view inputFileName) {
  std::vector<CrossReferencedName> all = references.Names();
  std::vector<const CrossReferencedName*> names;
  for (const CrossReferencedName& name : all) {
    if (Listed(name)) names.push_back(&name);
  }
  SymbolFileText text(file, references.Files());
  text.Line("Tablica symboli: \"" + std::string(inputFileName) + "\"");
  text.Line("Uwagi: N - nazwa nieuzywana, P - nazwa zapisana na kilka sposobow (liczy sie 10 znakow)");
  text.Line("");
  WriteByName(text, names);
  text.Line("");
  WriteByValue(text, names);
  file.Close();
}

}  // namespace tevron
