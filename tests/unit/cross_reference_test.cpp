// The order the cross-reference hands names over in, which the symbol
// table file and the language server show: by the first ten characters,
// byte by byte with nothing after a short name's end, a label before an
// EQU of the same name. Names of every length, sharing long prefixes,
// with zero bytes inside and at their end, defined in any order or, as
// programs mostly number them, ascending with now and then one or two out
// of place, check that sorting the names that ascend apart from the others
// keeps that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "symbols/cross_reference.h"

namespace tevron {
namespace {

struct Defined {
  std::string name;
  SymbolKind kind;
};

// The ten characters a name is sorted by, zeros after its end.
std::string SortKey(std::string_view name) {
  std::string key(name.substr(0, kSymbolNameLength));
  key.resize(kSymbolNameLength, '\0');
  return key;
}

int KindRank(SymbolKind kind) { return kind == SymbolKind::kLabel ? 0 : 1; }

// How a test defines its names: as drawn, ascending with every so often
// one swapped with any other, or all descending.
enum class Arrangement { kAsDrawn, kMostlyAscending, kDescending };

std::vector<Defined> Arranged(std::vector<Defined> names, Arrangement arrangement, std::mt19937& random) {
  if (arrangement == Arrangement::kAsDrawn) return names;
  std::stable_sort(names.begin(), names.end(),
                   [](const Defined& a, const Defined& b) { return SortKey(a.name) < SortKey(b.name); });
  if (arrangement == Arrangement::kDescending) {
    std::reverse(names.begin(), names.end());
  } else {
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (random() % 8 == 0) std::swap(names[k], names[random() % names.size()]);
    }
  }
  return names;
}

TEST(CrossReferenceNames, ComeByTheirTenCharactersThenLabelBeforeEqu) {
  for (std::string alphabet : {std::string("AB_"), std::string("AB\0", 3), std::string("KL0123456789G_")}) {
    for (Arrangement arrangement : {Arrangement::kAsDrawn, Arrangement::kMostlyAscending, Arrangement::kDescending}) {
      SymbolTables symbols;
      const std::int32_t noCode = 0;
      CrossReference references(symbols, {}, noCode);
      std::mt19937 random(7);
      std::vector<Defined> drawn;
      for (std::size_t k = 0; k < 3000; ++k) {
        // Half of them share six to eight characters, which many names
        // must for the last characters to tell them apart.
        std::string name = k % 2 == 0 ? std::string("SHARED__").substr(0, 6 + random() % 3) : std::string();
        std::size_t length = name.size() + random() % (kSymbolNameLength + 1 - name.size());
        while (name.size() < length) name += alphabet[random() % alphabet.size()];
        // Of a kind at random, or by the first character, so that long
        // stretches of one kind come between the names of the others too.
        std::array kinds{SymbolKind::kLabel, SymbolKind::kEqu, SymbolKind::kDefinition};
        std::size_t kind = random() % 2 == 0 || name.empty() ? random() : static_cast<unsigned char>(name[0]);
        drawn.push_back({name, kinds[kind % kinds.size()]});
      }
      // Labels as defined, then the source's EQUs, then the definition
      // file's: how ties stay.
      std::map<SymbolKind, std::vector<Defined>> defined;
      std::vector<Defined> arranged = Arranged(drawn, arrangement, random);
      std::size_t lineNumber = 0;
      auto define = [&](const Defined& name) {
        bool label = name.kind == SymbolKind::kLabel;
        SymbolTable& table = label ? symbols.labels : symbols.equs;
        NameKey key = NameKey::Cut(name.name);
        if (table.Find(key) || table.Count() == kSymbolCapacity) return;
        ++lineNumber;
        table.Append(key, static_cast<std::uint16_t>(lineNumber));
        if (name.kind == SymbolKind::kDefinition) {
          references.AtLine("T.DEF", lineNumber);
          ++symbols.definitionEquCount;
        }
        references.Define(name.kind, name.name);
        defined[name.kind].push_back(name);
      };
      for (const Defined& name : arranged) {
        if (name.kind == SymbolKind::kDefinition) define(name);
      }
      references.ReadingSource("T.ASM", lineNumber);
      for (const Defined& name : arranged) {
        if (name.kind != SymbolKind::kDefinition) define(name);
      }
      std::vector<Defined> expected = defined[SymbolKind::kLabel];
      for (SymbolKind kind : {SymbolKind::kEqu, SymbolKind::kDefinition}) {
        expected.insert(expected.end(), defined[kind].begin(), defined[kind].end());
      }
      std::stable_sort(expected.begin(), expected.end(), [](const Defined& a, const Defined& b) {
        std::string keyA = SortKey(a.name);
        std::string keyB = SortKey(b.name);
        return keyA != keyB ? keyA < keyB : KindRank(a.kind) < KindRank(b.kind);
      });
      std::vector<Defined> visited;
      references.ForEachName(
          [&](const CrossReferencedName& name) { visited.push_back({std::string(name.name), name.kind}); });
      ASSERT_EQ(visited.size(), expected.size());
      for (std::size_t k = 0; k < visited.size(); ++k) {
        EXPECT_EQ(visited[k].name, expected[k].name)
            << "at " << k << " of alphabet of " << alphabet.size() << ", arrangement " << static_cast<int>(arrangement);
        EXPECT_EQ(visited[k].kind, expected[k].kind) << "at " << k;
      }
    }
  }
}

// Tens of thousands of uses, far more than a block of notes holds: found
// ones and pending ones, names spelt longer than they count, lines further
// on than a note's first byte holds, back to the start of a file read
// again, and two files taking turns. Each name must get back every place
// it was used at, in the order met.
TEST(CrossReferenceUses, ComeBackInTheOrderMetAcrossManyNotes) {
  SymbolTables symbols;
  const std::int32_t noCode = 0;
  CrossReference references(symbols, {}, noCode);
  std::mt19937 random(11);
  std::map<std::string, std::vector<SourcePlace>> expected;
  std::vector<std::string> labels;
  std::uint32_t line = 0;
  std::uint32_t file = 0;
  std::size_t lineNumber = 0;
  references.ReadingSource("MAIN.ASM", lineNumber);
  for (std::size_t step = 0; step < 40000; ++step) {
    std::uint32_t jump = random() % 100 == 0 ? 1000 + random() % 100000 : random() % 40;
    line += jump;
    if (random() % 500 == 0) {
      file ^= 1;
      references.ReadingSource(file == 0 ? "MAIN.ASM" : "PART.INC", lineNumber);
    }
    if (random() % 5000 == 0) line = 1;  // a file read again from its start
    lineNumber = line;
    if (labels.size() < kSymbolCapacity && (labels.empty() || random() % 8 == 0)) {
      char name[16];
      std::snprintf(name, sizeof name, "L%09zu", labels.size());  // ten characters, all that count
      symbols.labels.Append(NameKey::Cut(name), static_cast<std::uint16_t>(labels.size()));
      references.Define(SymbolKind::kLabel, name);
      labels.emplace_back(name);
      expected[name].push_back({file, line});
      continue;
    }
    const std::string& name = labels[random() % labels.size()];
    std::string spelling = random() % 4 == 0 ? name + "_TAIL" : name;
    NameKey key = NameKey::Cut(spelling);
    bool pending = random() % 2 == 0;
    references.Use(key, spelling, pending ? NameRule::kEquThenLabel : NameRule::kLabel,
                   pending ? 0 : symbols.labels.NumberOf(key));
    expected[name].push_back({file, line});
  }
  std::size_t visited = 0;
  references.ForEachName([&](const CrossReferencedName& name) {
    ++visited;
    const std::vector<SourcePlace>& places = expected[std::string(name.name)];
    ASSERT_FALSE(places.empty()) << name.name;
    EXPECT_EQ(name.definition, places.front()) << name.name;
    std::vector<SourcePlace> uses(name.uses.begin(), name.uses.end());
    EXPECT_EQ(uses, std::vector<SourcePlace>(places.begin() + 1, places.end())) << name.name;
  });
  EXPECT_EQ(visited, labels.size());
}

// Labels by the thousand, EQUs defined among them, over several files:
// every label comes back once, in the order defined, with its value, in
// a stretch of the file it was defined in; a stretch ends only where the
// file changes, between two labels or among the EQUs. The lines between
// definitions are many (some beyond what a note's first byte holds) and
// files change often, or the lines are few and files change seldom, so
// that long runs of definitions are noted in one byte each.
TEST(CrossReferenceLabels, ComeBackAsDefinedAmongEqus) {
  struct Case {
    std::uint32_t mostLinesOn;
    std::uint32_t switchOneIn;
  };
  for (Case c : {Case{50, 7}, Case{3, 300}}) {
    SymbolTables symbols;
    const std::int32_t noCode = 0;
    CrossReference references(symbols, {}, noCode);
    struct Label {
      std::string name;
      std::uint16_t value;
      std::uint32_t file;
    };
    std::vector<Label> expected;
    std::mt19937 random(5);
    std::size_t lineNumber = 0;
    bool included = false;
    references.ReadingSource("MAIN.ASM", lineNumber);  // the main source is file 0
    for (std::uint32_t line = 1; expected.size() < 1500; line += 1 + random() % c.mostLinesOn) {
      if (line > 1 && random() % c.switchOneIn == 0) {
        included = !included;
        references.ReadingSource(included ? "PART.INC" : "MAIN.ASM", lineNumber);
      }
      lineNumber = line;
      char name[16];
      if (random() % 3 == 0) {
        std::snprintf(name, sizeof name, "E%u", line);
        symbols.equs.Append(NameKey::Cut(name), 1);
        references.Define(SymbolKind::kEqu, name);
        continue;
      }
      std::snprintf(name, sizeof name, "L%zu", expected.size());
      auto value = static_cast<std::uint16_t>(random());
      symbols.labels.Append(NameKey::Cut(name), value);
      references.Define(SymbolKind::kLabel, name);
      expected.push_back({name, value, included ? 1u : 0u});
    }
    std::size_t seen = 0;
    std::uint32_t lastFile = 2;  // none
    references.ForEachLabelStretch([&](std::span<const SymbolEntry> labels, std::uint32_t file) {
      EXPECT_FALSE(labels.empty());
      EXPECT_NE(file, lastFile) << "a stretch of the same file as the one before";
      lastFile = file;
      for (const SymbolEntry& label : labels) {
        ASSERT_LT(seen, expected.size());
        EXPECT_EQ(label.Name(), expected[seen].name);
        EXPECT_EQ(label.value, expected[seen].value) << label.Name();
        EXPECT_EQ(file, expected[seen].file) << label.Name();
        ++seen;
      }
    });
    EXPECT_EQ(seen, expected.size()) << "lines on up to " << c.mostLinesOn;
  }
}

// A stream's first note, or its first in a new block, may come right
// after the run has moved to another file: each use must still stand in
// the file it was met in, the main source's rather than the definition
// file's, whatever the note's form.
TEST(CrossReferenceUses, StandInTheFileTheyWereMetIn) {
  struct Case {
    const char* spelling;
    bool pending;
  };
  for (Case use : {Case{"COUNT", false}, Case{"COUNT", true}, Case{"COUNTER_START", false}, Case{"COUNTER_START", true}}) {
    SymbolTables symbols;
    const std::int32_t noCode = 0;
    CrossReference references(symbols, {}, noCode);
    symbols.equs.Append(NameKey::Cut("P0"), 0x80);
    symbols.definitionEquCount = 1;
    references.AtLine("CHIP.DEF", 21);
    references.Define(SymbolKind::kDefinition, "P0");
    std::size_t line = 2;
    references.ReadingSource("T.ASM", line);
    NameKey key = NameKey::Cut(use.spelling);
    symbols.equs.Append(key, 10);
    references.Define(SymbolKind::kEqu, use.spelling);
    line = 4;
    references.Use(key, use.spelling, NameRule::kEqu, use.pending ? 0 : symbols.equs.NumberOf(key));
    bool seen = false;
    references.ForEachName([&](const CrossReferencedName& name) {
      if (name.name == "P0") return;
      seen = true;
      ASSERT_EQ(name.uses.size(), 1U) << use.spelling;
      EXPECT_EQ(references.Files()[name.uses[0].file], "T.ASM") << use.spelling << (use.pending ? " pending" : "");
      EXPECT_EQ(name.uses[0].line, 4U);
    });
    EXPECT_TRUE(seen);
  }
}

// Uses of names no table holds are noted among the others, here around
// the uses of the last entry of all: none may join a name's places. A
// use spelled longer than its name keeps its spelling, whether it stands
// a few lines on from the last use or far on, or in another file.
TEST(CrossReferenceUses, ThatFindNoEntryJoinNoName) {
  SymbolTables symbols;
  const std::int32_t noCode = 0;
  CrossReference references(symbols, {}, noCode);
  std::size_t lineNumber = 1;
  references.ReadingSource("T.ASM", lineNumber);
  symbols.equs.Append(NameKey::Cut("FIRST"), 1);
  references.Define(SymbolKind::kEqu, "FIRST");
  lineNumber = 2;
  symbols.labels.Append(NameKey::Cut("LAST_LABEL"), 2);
  references.Define(SymbolKind::kLabel, "LAST_LABEL");
  std::map<std::string, std::vector<SourcePlace>> expected{{"FIRST", {{0, 1}}}, {"LAST_LABEL", {{0, 2}}},
                                                           {"LAST_LABEL_LONG", {}}};
  std::vector<SourcePlace> labelPlaces{{0, 2}};  // in the order met, however spelled
  std::mt19937 random(3);
  std::uint32_t file = 0;
  std::uint32_t line = 2;
  for (std::size_t step = 0; step < 3000; ++step) {
    line += random() % 10 == 0 ? 200 : random() % 3;
    if (random() % 50 == 0) {
      file ^= 1;
      references.ReadingSource(file == 0 ? "T.ASM" : "T.INC", lineNumber);
    }
    lineNumber = line;
    std::string spelling = std::vector<std::string>{"MISSING", "FIRST", "LAST_LABEL", "LAST_LABEL_LONG"}[random() % 4];
    NameKey key = NameKey::Cut(spelling);
    bool pending = random() % 2 == 0;
    if (spelling == "FIRST") {
      references.Use(key, spelling, NameRule::kEqu, pending ? 0 : symbols.equs.NumberOf(key));
    } else {
      references.Use(key, spelling, pending ? NameRule::kEquThenLabel : NameRule::kLabel,
                     pending ? 0 : symbols.labels.NumberOf(key));
    }
    if (spelling != "MISSING") expected[spelling].push_back({file, line});
    if (spelling.starts_with("LAST")) labelPlaces.push_back({file, line});
  }
  std::vector<std::string> visited;
  references.ForEachName([&](const CrossReferencedName& name) {
    visited.emplace_back(name.name);
    std::vector<SourcePlace> places{name.definition};
    places.insert(places.end(), name.uses.begin(), name.uses.end());
    std::map<std::string, std::vector<SourcePlace>> bySpelling;
    for (const Spelling& spelling : name.spellings) {
      bySpelling[std::string(spelling.text)].assign(spelling.places.begin(), spelling.places.end());
    }
    if (name.name == "FIRST") {
      EXPECT_EQ(places, expected["FIRST"]);
      EXPECT_EQ(bySpelling.size(), 1U);
      return;
    }
    EXPECT_EQ(places, labelPlaces);
    EXPECT_EQ(bySpelling["LAST_LABEL"], expected["LAST_LABEL"]);
    EXPECT_EQ(bySpelling["LAST_LABEL_LONG"], expected["LAST_LABEL_LONG"]);
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"FIRST", "LAST_LABEL"}));
}

// The lines that make code and the runs of code without a gap, as pass 1
// notes them: code right after the last line's (mostly a note of one
// byte), larger code, lines that make none, ORGs to where the counter
// stands and further on (two in a row among them, one before any code,
// one after the last), lines far apart and two files taking turns. The
// notes say where code moved only at an ORG: every line must come back at
// its address, and every run with its start, end and first line's size.
TEST(CrossReferenceCode, LinesAndRunsFollowTheLocationCounterAcrossOrgs) {
  SymbolTables symbols;
  std::int32_t counter = 0;
  CrossReference references(symbols, {}, counter);
  std::mt19937 random(3);
  std::vector<CodeLine> expectedLines;
  std::vector<CodeRun> expectedRuns;
  std::optional<std::uint32_t> codeEnd;  // of the last line that made code
  auto org = [&](std::int32_t address) {
    references.MovedFrom(counter);
    counter = address;
  };
  std::size_t lineNumber = 0;
  std::uint32_t file = 0;
  references.ReadingSource("MAIN.ASM", lineNumber);
  org(0x100);
  for (std::uint32_t line = 1; counter < 60000;) {
    line += random() % 100 == 0 ? 40 + random() % 1000 : 1 + random() % 3;
    lineNumber = line;
    if (random() % 300 == 0) {
      file ^= 1;
      references.ReadingSource(file == 0 ? "MAIN.ASM" : "PART.INC", lineNumber);
    }
    std::uint32_t pick = random() % 200;
    if (pick < 2) {
      org(counter + (pick == 0 ? 0 : static_cast<std::int32_t>(1 + random() % 300)));
      continue;
    }
    std::size_t size = pick < 4 ? 0 : pick < 8 ? 6 + random() % 40 : 1 + random() % 5;
    references.Code(size);
    if (size != 0) {
      auto at = static_cast<std::uint32_t>(counter);
      if (codeEnd != at) {
        if (!expectedRuns.empty()) expectedRuns.back().end = *codeEnd;
        expectedRuns.push_back({at, 0, static_cast<std::uint32_t>(size)});
      }
      expectedLines.push_back({{file, line}, static_cast<std::uint16_t>(at), static_cast<std::uint8_t>(size)});
      codeEnd = at + static_cast<std::uint32_t>(size);
    }
    counter += static_cast<std::int32_t>(size);
  }
  org(counter + 16);
  references.CodeEnds(counter);
  ASSERT_TRUE(codeEnd.has_value());
  expectedRuns.back().end = *codeEnd;

  std::vector<CodeLine> lines;
  CrossReference::CodeLineReader reader = references.CodeLines();
  for (std::uint32_t stretchFile = 0; reader.NextStretch(stretchFile);) {
    while (reader.TakeLines(7, [&](const CodeLine& read) { lines.push_back(read); })) {
    }
  }
  ASSERT_EQ(lines.size(), expectedLines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].place, expectedLines[k].place) << k;
    EXPECT_EQ(lines[k].address, expectedLines[k].address) << k;
    EXPECT_EQ(lines[k].size, expectedLines[k].size) << k;
  }
  std::vector<CodeRun> runs;
  references.ForEachCodeRun([&](const CodeRun& run) { runs.push_back(run); });
  ASSERT_EQ(runs.size(), expectedRuns.size());
  for (std::size_t k = 0; k < runs.size(); ++k) {
    EXPECT_EQ(runs[k].start, expectedRuns[k].start) << k;
    EXPECT_EQ(runs[k].end, expectedRuns[k].end) << k;
    EXPECT_EQ(runs[k].firstSize, expectedRuns[k].firstSize) << k;
  }
}

}  // namespace
}  // namespace tevron
