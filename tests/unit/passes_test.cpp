// The two line handlers on single lines, with the state that a whole run
// would have built around them.
#include <gtest/gtest.h>

#include "driver/memory_host.h"
#include "output/listing_writer.h"
#include "passes/pass_context.h"
#include "test_support.h"

namespace tevron {
namespace {

constexpr int kPassesDisagree = static_cast<int>(ErrorCode::kPassesDisagree);

// Pass 2 on the first line of a source, after pass 1 has left its labels
// and statement sizes.
class PassTwoLine : public testing::Test {
 protected:
  std::optional<int> ErrorOfLine(const std::string& text) {
    host.files["T.ASM"] = text + "\r\n";
    source.OpenMain(host);
    const ScannedLine& line = source.ReadLine();
    pass.passTwo = true;
    PassContext context{host, source, symbols, pass, image};
    return ErrorOf([&] { Pass2Line(line, context); });
  }

  MemoryHost host;
  SourceInput source{"T.ASM"};
  SymbolTables symbols;
  PassState pass;
  CodeImage image;
};

TEST_F(PassTwoLine, AgreesWithPassOne) {
  symbols.labels.Append("L", 0);
  pass.passOne.statements = {{1, false}};
  EXPECT_EQ(ErrorOfLine("L: NOP"), std::nullopt);
  EXPECT_EQ(pass.locationCounter, 1);
}

TEST_F(PassTwoLine, ALabelElsewhereThanPassOnePutItStopsTheRun) {
  symbols.labels.Append("L", 5);
  pass.passOne.statements = {{1, false}};
  EXPECT_EQ(ErrorOfLine("L: NOP"), kPassesDisagree);
}

TEST_F(PassTwoLine, AStatementOfAnotherSizeThanInPassOneStopsTheRun) {
  pass.passOne.statements = {{2, false}};
  EXPECT_EQ(ErrorOfLine("    NOP"), kPassesDisagree);
}

TEST_F(PassTwoLine, AStatementPassOneNeverSizedStopsTheRun) {
  EXPECT_EQ(ErrorOfLine("    NOP"), kPassesDisagree);
}

TEST_F(PassTwoLine, AnEndBeforeEveryStatementOfPassOneStopsTheRun) {
  pass.passOne.statements = {{1, false}};
  EXPECT_EQ(ErrorOfLine("    END"), kPassesDisagree);
}

// The number field keeps its five columns and grows only for six digits.
TEST(ListingPrefix, KeepsItsWidthUpToFiveDigits) {
  MemoryHost host;
  {
    ListingWriter listing(host, "T.LST");
    for (std::size_t number : {1u, 99999u, 123456u}) {
      listing.Prefix(number);
      listing.EndEntry();
    }
    listing.Summary("T.ASM", 0, "0.0");
  }
  EXPECT_EQ(host.File("T.LST").substr(0, 28), "    1  \r\n99999  \r\n123456  \r\n");
}

}  // namespace
}  // namespace tevron
