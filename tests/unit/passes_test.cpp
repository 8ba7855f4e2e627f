// The two line handlers on single lines, with the state that a whole run
// would have built around them.
#include <gtest/gtest.h>

#include "driver/memory_host.h"
#include "output/listing_writer.h"
#include "passes/pass_context.h"
#include "test_support.h"

namespace tevron {
namespace {

// Held as an int because ErrorOf's result is compared as an optional int.
constexpr int kPassesDisagree = static_cast<int>(ErrorCode::kPassesDisagree);

// The bytes pass 1 gave its statements, one after another.
void RecordBytes(PassOneRecord& passOne, std::initializer_list<std::uint8_t> bytes) {
  // The bytes go in as one piece without marks between statements; the sizes in passOne.statements
  // divide them. Sizes 1 and 2 split 00 80 00 into 00 and 80 00.
  Code code;
  for (std::uint8_t byte : bytes) code.Append(byte);
  passOne.bytes.Put(code);
}

// Pass 2 on the first line of a source, after pass 1 has left its labels
// and statement sizes.
class PassTwoLine : public testing::Test {
 protected:
  // Gives the error code that Pass2Line stops with, or nothing when the line passes. Labels,
  // statement sizes and bytes must be set before the call, since they stand in for pass 1.
  std::optional<int> ErrorOfLine(const std::string& text) {
    host.files["T.ASM"] = text + "\r\n";
    source.OpenMain(host);
    const ScannedLine& line = source.ReadLine();
    pass.passTwo = true;
    PassContext context{host, source, symbols, pass, &image};
    return ErrorOf([&] { Pass2Line(line, context); });
  }

  // Google Test builds a new fixture for each test, so the location counter starts at 0 and no
  // label or statement is left over from another test.
  MemoryHost host;
  SourceInput source{"T.ASM"};
  SymbolTables symbols;
  PassState pass;
  CodeImage image;
};

// The good case that the failing ones below depart from: L lies at 0, where the line starts, and
// the one statement is a single final byte, so the counter ends at 1.
TEST_F(PassTwoLine, AgreesWithPassOne) {
  symbols.labels.Append(NameKey::Cut("L"), 0);
  pass.passOne.statements = {{1, true}};
  RecordBytes(pass.passOne, {0x00});
  EXPECT_EQ(ErrorOfLine("L: NOP"), std::nullopt);
  EXPECT_EQ(pass.locationCounter, 1);
}

// The statement is marked as not final, so its two zero bytes wait for the label. The word goes in
// high byte first: 0x0123 becomes 01 at offset 1 and 23 at offset 2.
TEST_F(PassTwoLine, SettlesTheOpenFieldPassOneDescribed) {
  symbols.labels.Append(NameKey::Cut("L"), 0x0123);
  pass.passOne.statements = {{3, false}};
  RecordBytes(pass.passOne, {0x02, 0x00, 0x00});
  OpenField open;
  open.Set(Field::kWord, 1, 0, "L");
  pass.passOne.openFields = {open};
  EXPECT_EQ(ErrorOfLine("    LJMP L"), std::nullopt);
  EXPECT_EQ(pass.locationCounter, 3);
  EXPECT_EQ(image.UpTo(3)[1], 0x01);
  EXPECT_EQ(image.UpTo(3)[2], 0x23);
}

// Pass 1 put L at 5, but the line starts at location 0. The statement itself agrees, which leaves
// the label as the cause.
TEST_F(PassTwoLine, ALabelElsewhereThanPassOnePutItStopsTheRun) {
  symbols.labels.Append(NameKey::Cut("L"), 5);
  pass.passOne.statements = {{1, true}};
  RecordBytes(pass.passOne, {0x00});
  EXPECT_EQ(ErrorOfLine("L: NOP"), kPassesDisagree);
}

// The false flag promises an open field, but openFields is empty, so nothing tells pass 2 how to
// complete the bytes.
TEST_F(PassTwoLine, AnOpenStatementWithoutItsFieldStopsTheRun) {
  pass.passOne.statements = {{2, false}};
  RecordBytes(pass.passOne, {0x00, 0x00});
  EXPECT_EQ(ErrorOfLine("    NOP"), kPassesDisagree);
}

// passOne.statements is empty here, so the NOP has no entry to be matched with.
TEST_F(PassTwoLine, AStatementPassOneNeverSizedStopsTheRun) {
  EXPECT_EQ(ErrorOfLine("    NOP"), kPassesDisagree);
}

// One statement is still waiting when END comes, so pass 2 has seen fewer than pass 1 did.
TEST_F(PassTwoLine, AnEndBeforeEveryStatementOfPassOneStopsTheRun) {
  pass.passOne.statements = {{1, true}};
  RecordBytes(pass.passOne, {0x00});
  EXPECT_EQ(ErrorOfLine("    END"), kPassesDisagree);
}

// Pass 2 without a listing, from what pass 1 kept: it checks the passes
// agree as reading the lines again would.
class ReplayedPassTwo : public testing::Test {
 protected:
  // Keeps a line as pass 1 would. `statementsBefore` counts the statements ahead of the line,
  // including those that were not kept themselves. For `label` the tests pass 1 for the first
  // label in the table and 0 for none.
  void Keep(std::size_t statementsBefore, std::size_t label, std::string_view text, KeptLines::Handling handling) {
    pass.passOne.kept.Keep({statementsBefore, label, nullptr, 1, text, handling}, {"T.ASM", "T.ASM"});
  }
  // Replays the kept lines instead of reading a source, so nothing is opened on the host here.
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

// The first statement has no kept line: the count of 1 before the SJMP stands for it, and its byte
// 00 is already final. The SJMP starts at 1 and ends at 3, so a jump to L at 1 is 1 - 3 = -2,
// stored as FE.
TEST_F(ReplayedPassTwo, AgreesWithPassOne) {
  symbols.labels.Append(NameKey::Cut("L"), 1);
  pass.passOne.statements = {{1, true}, {2, false}};
  RecordBytes(pass.passOne, {0x00, 0x80, 0x00});
  OpenField open;
  open.Set(Field::kRel, 1, 2, "L");
  pass.passOne.openFields = {open};
  Keep(1, 1, "SJMP L", KeptLines::Handling::kStatement);
  Keep(2, 0, "    END", KeptLines::Handling::kLine);
  EXPECT_EQ(Error(), std::nullopt);
  EXPECT_EQ(pass.locationCounter, 3);
  EXPECT_EQ(image.UpTo(3)[2], 0xFE) << "the jump back to itself";
}

// No statement comes before the label, so the replay reaches it at location 0, not 5.
TEST_F(ReplayedPassTwo, ALabelElsewhereThanPassOnePutItStopsTheRun) {
  symbols.labels.Append(NameKey::Cut("L"), 5);
  Keep(0, 1, "", KeptLines::Handling::kLabelOnly);
  Keep(0, 0, "    END", KeptLines::Handling::kLine);
  EXPECT_EQ(Error(), kPassesDisagree);
}

// END counts one statement before it, but that statement is not final and no kept line can settle
// it.
TEST_F(ReplayedPassTwo, AStatementNotKeptWithoutFinalBytesStopsTheRun) {
  pass.passOne.statements = {{1, false}};
  Keep(1, 0, "    END", KeptLines::Handling::kLine);
  EXPECT_EQ(Error(), kPassesDisagree);
}

// The statement is final and in order; the missing END alone makes the replay fail.
TEST_F(ReplayedPassTwo, NoKeptEndStopsTheRun) {
  pass.passOne.statements = {{1, true}};
  RecordBytes(pass.passOne, {0x00});
  EXPECT_EQ(Error(), kPassesDisagree);
}

// Texts are kept in blocks of 64 KB: a thousand lines of 200 characters
// fill several, and each line must come back as it went in, and where it
// stands, whatever the size of its line number.
TEST(KeptLines, GivesBackEveryLineAcrossBlocks) {
  using Handling = KeptLines::Handling;
  KeptLines kept;
  const std::string main = "T.ASM";
  const std::string included = "PART.INC";
  const Handling handlings[] = {Handling::kLine, Handling::kStatement, Handling::kLabelOnly};
  std::vector<std::string> texts;
  auto handlingOf = [&](std::size_t k) { return handlings[k % 3]; };
  // Every tenth line number lies above 32 bits: k = 9 gives 4294967296 + 9.
  auto lineNumberOf = [](std::size_t k) { return k % 10 == 9 ? (std::size_t{1} << 32) + k : k + 1; };
  for (std::size_t k = 0; k < 1000; ++k) {
    // The lengths vary so that lines do not fall at regular places in a block, and the number at
    // the end makes each text unique. The two thirds that keep their text come to about 133,000
    // characters, more than two blocks hold.
    texts.push_back(std::string(200 - k % 7, static_cast<char>('A' + k % 26)) + std::to_string(k));
    Handling handling = handlingOf(k);
    std::string_view text = handling == Handling::kLabelOnly ? std::string_view() : std::string_view(texts.back());
    // The file changes every hundred lines, so the cursor must follow it back and forth between
    // the two names.
    const std::string& file = k / 100 % 2 == 0 ? main : included;
    kept.Keep({k * 2, k % 5, nullptr, lineNumberOf(k), text, handling}, {file, "dir/" + file});
  }
  KeptLines::Line line;
  KeptLines::Cursor cursor(kept);
  for (std::size_t k = 0; k < 1000; ++k) {
    ASSERT_TRUE(cursor.Next(line)) << k;
    EXPECT_EQ(line.statementsBefore, k * 2);
    EXPECT_EQ(line.label, k % 5);
    EXPECT_EQ(line.lineNumber, lineNumberOf(k));
    EXPECT_EQ(line.file->name, k / 100 % 2 == 0 ? main : included);
    EXPECT_EQ(line.file->path, "dir/" + line.file->name);
    ASSERT_EQ(line.handling, handlingOf(k)) << k;
    EXPECT_EQ(line.text, line.handling == Handling::kLabelOnly ? std::string() : texts[k]) << k;
  }
  // The cursor must also stop after the last line and not run on into unused room.
  EXPECT_FALSE(cursor.Next(line));
}

// The number field keeps its five columns and grows only for six digits.
TEST(ListingPrefix, KeepsItsWidthUpToFiveDigits) {
  // The writer has a scope of its own, so it is gone before its file is read.
  MemoryHost host;
  {
    ListingWriter listing(host, "T.LST");
    for (std::size_t number : {1u, 99999u, 123456u}) {
      listing.Prefix(number);
      listing.EndEntry();
    }
    listing.Summary("T.ASM", 0, "0.0");
  }
  // The three entries take 9 + 9 + 10 = 28 characters; the cut leaves the summary out of the
  // comparison.
  EXPECT_EQ(host.File("T.LST").substr(0, 28), "    1  \r\n99999  \r\n123456  \r\n");
}

}  // namespace
}  // namespace tevron
