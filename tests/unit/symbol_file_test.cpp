// The line numbers of a name's uses in the symbol table: each written once,
// by the digits it has (fewer than four, four or five, more), wrapped at
// the line's width under the first one, whether the last one fits the
// line exactly or by a character too few, and each file's own named where
// the uses move to it. And a name's line and its uses' line whatever the
// length of the file's name they show, short or past the room their
// texts are copied in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "driver/memory_host.h"
#include "output/output_file.h"
#include "output/symbol_file.h"
#include "symbols/cross_reference.h"

namespace tevron {
namespace {

struct Use {
  bool included;  // in T.INC rather than T.ASM
  std::uint32_t line;
};

struct UsesCase {
  const char* what;
  std::uint32_t definitionLine;
  std::vector<Use> uses;
};

void PrintTo(const UsesCase& test, std::ostream* out) { *out << test.what; }

// The uses' lines as the table shows them, built the plain way: a place
// that would pass column 79 starts a line of its own, under the first
// number.
std::string ExpectedUses(const std::vector<Use>& uses) {
  constexpr std::size_t kWidth = 79;
  const std::string indent(11, ' ');
  std::string text;
  std::string line = "    uzycia:";
  const Use* previous = nullptr;
  for (const Use& use : uses) {
    if (previous != nullptr && previous->included == use.included && previous->line == use.line) continue;
    bool sameFile = previous != nullptr && previous->included == use.included;
    std::string place = sameFile ? " " : std::string(" ") + (use.included ? "T.INC" : "T.ASM") + ": ";
    if (previous != nullptr && !sameFile) line += ";";
    place += std::to_string(use.line);
    if (previous != nullptr && line.size() + place.size() > kWidth) {
      text += line + "\r\n";
      line = indent;
    }
    line += place;
    previous = &use;
  }
  return text + line + "\r\n";
}

std::vector<Use> Run(bool included, std::uint32_t first, std::uint32_t count, std::uint32_t step) {
  std::vector<Use> uses;
  for (std::uint32_t k = 0; k < count; ++k) uses.push_back({included, first + k * step});
  return uses;
}

std::vector<Use> Joined(const std::vector<std::vector<Use>>& parts) {
  std::vector<Use> uses;
  for (const std::vector<Use>& part : parts) uses.insert(uses.end(), part.begin(), part.end());
  return uses;
}

class SymbolFileUses : public testing::TestWithParam<UsesCase> {};

TEST_P(SymbolFileUses, ShowEachLineOnceWrappedAtTheWidth) {
  const UsesCase& test = GetParam();
  SymbolTables symbols;
  const std::int32_t noCode = 0;
  CrossReference references(symbols, {}, noCode);
  NameKey key = NameKey::Cut("LOOP");
  symbols.labels.Append(key, 0x1234);
  std::size_t line = test.definitionLine;
  bool included = false;
  references.ReadingSource("T.ASM", line);
  references.Define(SymbolKind::kLabel, "LOOP");
  for (const Use& use : test.uses) {
    if (use.included != included) references.ReadingSource(use.included ? "T.INC" : "T.ASM", line);
    included = use.included;
    line = use.line;
    references.Use(key, "LOOP", NameRule::kLabel, 1);
  }
  MemoryHost host;
  OutputFile file(host, "T.SYM");
  WriteSymbolFile(file, references, "T.ASM");
  std::string expected = "\r\nLOOP        etykieta    1234H           T.ASM:" + std::to_string(test.definitionLine) +
                         "\r\n" + ExpectedUses(test.uses) + "\r\nSymbole wedlug wartosci:";
  const std::string& table = host.File("T.SYM");
  EXPECT_NE(table.find(expected), std::string::npos) << "expected:\n" << expected << "\nin:\n" << table;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, SymbolFileUses,
    testing::Values(
        UsesCase{"few digits, several lines", 1, Run(false, 2, 60, 7)},
        UsesCase{"across a thousand and ten thousand", 999, Run(false, 995, 12, 1)},
        UsesCase{"four and five digits", 1000, Joined({Run(false, 1000, 20, 450), Run(false, 9990, 20, 1)})},
        UsesCase{"up to and past five digits", 99999, Run(false, 99990, 40, 1)},
        UsesCase{"past five digits then back", 123456, Joined({Run(false, 4000000000, 3, 1), Run(false, 3, 20, 1)})},
        // Three-digit places of four columns each: a line under the first
        // holds seventeen, up to the last column.
        UsesCase{"lines filled to the last column", 10, Run(false, 100, 60, 1)},
        UsesCase{"the same line again", 5, {{false, 7}, {false, 7}, {false, 7}, {false, 1007}, {false, 1007}}},
        UsesCase{"between two files", 5,
                 Joined({Run(false, 10, 15, 1000), Run(true, 1, 30, 333), Run(false, 20000, 15, 1)})}),
    [](const testing::TestParamInfo<UsesCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A column's text and the blanks after it up to the next column.
std::string Column(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width) + 2, ' ');
  return text;
}

class SymbolFileNames : public testing::TestWithParam<std::size_t> {};

TEST_P(SymbolFileNames, ShowTheFileOfEachPlaceWhateverItsLength) {
  std::string source = std::string(GetParam() - 4, 'A') + ".ASM";
  SymbolTables symbols;
  const std::int32_t noCode = 0;
  CrossReference references(symbols, {}, noCode);
  std::size_t line = 7;
  references.ReadingSource(source, line);
  symbols.equs.Append(NameKey::Cut("COUNT"), 0x00AB);
  references.Define(SymbolKind::kEqu, "COUNT");
  line = 12;
  NameKey key = NameKey::Cut("LOOP");
  symbols.labels.Append(key, 0xFEDC);
  references.Define(SymbolKind::kLabel, "LOOP");
  line = 30;
  references.Use(key, "LOOP", NameRule::kLabel, 1);
  MemoryHost host;
  OutputFile file(host, "T.SYM");
  WriteSymbolFile(file, references, source);
  std::string expected = Column("COUNT", 10) + Column("EQU", 10) + Column("00ABH", 7) + Column("N", 5) + source +
                         ":7\r\n" + Column("LOOP", 10) + Column("etykieta", 10) + Column("FEDCH", 7) +
                         Column("", 5) + source + ":12\r\n    uzycia: " + source + ": 30\r\n\r\n";
  const std::string& table = host.File("T.SYM");
  EXPECT_NE(table.find("Definicja\r\n" + expected), std::string::npos) << "expected:\n" << expected << "\nin:\n" << table;
}

// The lengths of the file's name next to those that just fit the copies
// of a uses line's start and of a name's line's middle with the file.
INSTANTIATE_TEST_SUITE_P(Lengths, SymbolFileNames, testing::Values(5, 17, 18, 19, 33, 34, 80, 200));

}  // namespace
}  // namespace tevron
