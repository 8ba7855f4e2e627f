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
    PassContext context{host, source, symbols, pass, &image};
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

// Pass 2 without a listing, from what pass 1 kept: it checks the passes
// agree as reading the lines again would.
class ReplayedPassTwo : public testing::Test {
 protected:
  void Keep(std::size_t statementsBefore, std::size_t label, std::string_view text, KeptLines::Handling handling) {
    ASSERT_TRUE(pass.passOne.kept.Keep({statementsBefore, label, nullptr, 1, text, handling, {}}, {"T.ASM", "T.ASM"}));
  }
  std::optional<int> Error() {
    pass.passTwo = true;
    PassContext context{host, source, symbols, pass, &image};
    return ErrorOf([&] { ReplayPass2(context); });
  }

  MemoryHost host;
  SourceInput source{"T.ASM"};
  SymbolTables symbols;
  PassState pass;
  CodeImage image;
};

TEST_F(ReplayedPassTwo, AgreesWithPassOne) {
  symbols.labels.Append("L", 1);
  pass.passOne.statements = {{1, true}, {1, false}};
  pass.passOne.bytes = {0x00};
  Keep(1, 1, "INC A", KeptLines::Handling::kStatement);
  Keep(2, 0, "    END", KeptLines::Handling::kLine);
  EXPECT_EQ(Error(), std::nullopt);
  EXPECT_EQ(pass.locationCounter, 2);
}

TEST_F(ReplayedPassTwo, ALabelElsewhereThanPassOnePutItStopsTheRun) {
  symbols.labels.Append("L", 5);
  Keep(0, 1, "", KeptLines::Handling::kLabelOnly);
  Keep(0, 0, "    END", KeptLines::Handling::kLine);
  EXPECT_EQ(Error(), kPassesDisagree);
}

TEST_F(ReplayedPassTwo, AStatementNotKeptWithoutFinalBytesStopsTheRun) {
  pass.passOne.statements = {{1, false}};
  Keep(1, 0, "    END", KeptLines::Handling::kLine);
  EXPECT_EQ(Error(), kPassesDisagree);
}

TEST_F(ReplayedPassTwo, NoKeptEndStopsTheRun) {
  pass.passOne.statements = {{1, true}};
  pass.passOne.bytes = {0x00};
  EXPECT_EQ(Error(), kPassesDisagree);
}

// Texts are kept in blocks of 64 KB: a thousand lines of 200 characters
// fill several, and each line must come back as it went in, with its open
// field where it has one (an empty field text included).
TEST(KeptLines, GivesBackEveryLineAcrossBlocks) {
  using Handling = KeptLines::Handling;
  KeptLines kept;
  const std::string main = "T.ASM";
  const std::string included = "PART.INC";
  const Handling handlings[] = {Handling::kLine, Handling::kStatement, Handling::kOpenStatement, Handling::kLabelOnly};
  std::vector<std::string> texts;
  auto handlingOf = [&](std::size_t k) { return handlings[k % 4]; };
  auto openOf = [](std::size_t k) {
    OpenField open;
    std::string text = k % 8 == 2 ? std::string() : "TARGET" + std::to_string(k);
    open.Set(k % 2 == 0 ? Field::kRel : Field::kWord, k % 3, static_cast<std::uint8_t>(k), text);
    return open;
  };
  for (std::size_t k = 0; k < 1000; ++k) {
    texts.push_back(std::string(200 - k % 7, static_cast<char>('A' + k % 26)) + std::to_string(k));
    Handling handling = handlingOf(k);
    OpenField open = handling == Handling::kOpenStatement ? openOf(k) : OpenField();
    std::string_view text = handling == Handling::kLabelOnly ? std::string_view() : std::string_view(texts.back());
    if (handling == Handling::kOpenStatement) text = open.Text();
    const std::string& file = k / 100 % 2 == 0 ? main : included;
    ASSERT_TRUE(kept.Keep({k * 2, k % 5, nullptr, k + 1, text, handling, open}, {file, "dir/" + file}));
  }
  KeptLines::Line line;
  KeptLines::Cursor cursor(kept);
  for (std::size_t k = 0; k < 1000; ++k) {
    ASSERT_TRUE(cursor.Next(line)) << k;
    EXPECT_EQ(line.statementsBefore, k * 2);
    EXPECT_EQ(line.label, k % 5);
    EXPECT_EQ(line.lineNumber, k + 1);
    EXPECT_EQ(line.file->name, k / 100 % 2 == 0 ? main : included);
    EXPECT_EQ(line.file->path, "dir/" + line.file->name);
    ASSERT_EQ(line.handling, handlingOf(k)) << k;
    if (line.handling != Handling::kOpenStatement) {
      EXPECT_EQ(line.text, line.handling == Handling::kLabelOnly ? std::string() : texts[k]) << k;
      continue;
    }
    OpenField open = openOf(k);
    EXPECT_EQ(line.open.Kind(), open.Kind()) << k;
    EXPECT_EQ(line.open.At(), open.At()) << k;
    EXPECT_EQ(line.open.Detail(), open.Detail()) << k;
    EXPECT_EQ(line.open.Text(), open.Text()) << k;
  }
  EXPECT_FALSE(cursor.Next(line));
}

TEST(KeptLines, GivesUpOnALineNumberBeyondItsRecords) {
  KeptLines kept;
  EXPECT_TRUE(kept.Keep({0, 0, nullptr, 1, "NOP", KeptLines::Handling::kStatement, {}}, {"T.ASM", "T.ASM"}));
  EXPECT_FALSE(
      kept.Keep({1, 0, nullptr, std::size_t{1} << 32, "NOP", KeptLines::Handling::kStatement, {}}, {"T.ASM", "T.ASM"}));
  KeptLines::Line line;
  EXPECT_FALSE(KeptLines::Cursor(kept).Next(line)) << "nothing is kept once it gives up";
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
