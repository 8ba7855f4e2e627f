// The order the cross-reference hands names over in, which the symbol
// table file and the language server show: by the first ten characters,
// byte by byte with nothing after a short name's end, a label before an
// EQU of the same name. Names of every length, sharing long prefixes,
// with zero bytes inside and at their end, check that sorting only the
// names long enough for each position keeps that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

TEST(CrossReferenceNames, ComeByTheirTenCharactersThenLabelBeforeEqu) {
  for (std::string alphabet : {std::string("AB_"), std::string("AB\0", 3), std::string("KL0123456789G_")}) {
    SymbolTables symbols;
    CrossReference references(symbols, {});
    std::mt19937 random(7);
    std::vector<Defined> defined;  // labels as defined, then EQUs as defined: how ties stay
    std::vector<Defined> equs;
    for (std::size_t line = 1; line <= 3000; ++line) {
      std::string name;
      std::size_t length = random() % (kSymbolNameLength + 1);
      for (std::size_t k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
      bool label = random() % 2 == 0;
      SymbolTable& table = label ? symbols.labels : symbols.equs;
      NameKey key = NameKey::Cut(name);
      if (table.Find(key) || table.Count() == kSymbolCapacity) continue;
      table.Append(key, static_cast<std::uint16_t>(line));
      references.AtSourceLine("T.ASM", line, false);
      references.Define(label ? SymbolKind::kLabel : SymbolKind::kEqu, name);
      (label ? defined : equs).push_back({name, label ? SymbolKind::kLabel : SymbolKind::kEqu});
    }
    defined.insert(defined.end(), equs.begin(), equs.end());
    std::stable_sort(defined.begin(), defined.end(), [](const Defined& a, const Defined& b) {
      std::string keyA = SortKey(a.name);
      std::string keyB = SortKey(b.name);
      return keyA != keyB ? keyA < keyB : KindRank(a.kind) < KindRank(b.kind);
    });
    std::vector<Defined> visited;
    references.ForEachName([&](const CrossReferencedName& name) { visited.push_back({std::string(name.name), name.kind}); });
    ASSERT_EQ(visited.size(), defined.size());
    for (std::size_t k = 0; k < visited.size(); ++k) {
      EXPECT_EQ(visited[k].name, defined[k].name) << "at " << k << " of alphabet of " << alphabet.size();
      EXPECT_EQ(visited[k].kind, defined[k].kind) << "at " << k;
    }
  }
}

}  // namespace
}  // namespace tevron
