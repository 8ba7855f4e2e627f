// The name tables: a name is packed into words to hash and compare it, so
// every length up to ten, and a difference in any position, must survive
// the packing.
#include <gtest/gtest.h>

#include <string>

#include "symbols/symbol_table.h"

namespace tevron {
namespace {

TEST(SymbolTable, FindsEachNameOfEveryLengthAndNoNeighbour) {
  SymbolTable table(ErrorCode::kTooManyLabels);
  const std::string letters = "ABCDEFGHIJ";
  for (std::size_t length = 1; length <= letters.size(); ++length) {
    table.Append(NameKey::Cut(letters.substr(0, length)), static_cast<std::uint16_t>(length));
  }
  for (std::size_t length = 1; length <= letters.size(); ++length) {
    std::string name = letters.substr(0, length);
    EXPECT_EQ(table.Find(NameKey::Exact(name)), length) << name;
    EXPECT_EQ(table.EntryNumbered(length).Name(), name);
    for (std::size_t k = 0; k < length; ++k) {
      std::string other = name;
      other[k] = 'Z';
      EXPECT_EQ(table.Find(NameKey::Exact(other)), std::nullopt) << other;
    }
  }
  EXPECT_EQ(table.Find(NameKey::Cut("ABCDEFGHIJKL")), 10U) << "the first 10 characters count";
  EXPECT_EQ(table.Find(NameKey::Exact("ABCDEFGHIJK")), std::nullopt) << "a name that must match in full";
}

}  // namespace
}  // namespace tevron
