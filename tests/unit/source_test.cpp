#include <gtest/gtest.h>

#include "driver/memory_host.h"
#include "source/file_finder.h"
#include "source/line_reader.h"
#include "source/source_input.h"
#include "test_support.h"

namespace tevron {
using namespace std::string_literals;
namespace {

std::vector<std::string> ReadAllLines(const std::string& contents) {
  MemoryHost host;
  host.files["F"] = contents;
  LineReader reader(host.OpenForReading("F"), ErrorCode::kInputNotFound);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, EndsLinesAtCrLfLoneCrAndLoneLf) {
  EXPECT_EQ(ReadAllLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(ReadAllLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(ReadAllLines("a\n\rb"), (Lines{"a", "", "b"})) << "LF CR is two line ends";
  EXPECT_EQ(ReadAllLines(""), Lines{});
}

TEST(LineReader, StopsAtCharacter26) {
  EXPECT_EQ(ReadAllLines("a\r\nb\x1A" "c\r\nd"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadAllLines("\x1A" "abc"), Lines{});
}

TEST(LineReader, CutsLongLinesAndGoesOnWithTheNext) {
  std::string longLine(300, 'x');
  Lines lines = ReadAllLines(longLine + "\r\nnext");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST(LineReader, KeepsNulBytesAndCrossesBlockBoundaries) {
  std::string contents;
  for (int i = 0; i < 20000; ++i) contents += "ab\0cd\r"s + (i % 2 ? "\n" : "");
  Lines lines = ReadAllLines(contents);
  ASSERT_EQ(lines.size(), 20000u);
  for (const std::string& line : lines) ASSERT_EQ(line, "ab\0cd"s);
}

// A file that gives one byte per read, so every line end straddles a block.
class TrickleInput : public InputStream {
 public:
  explicit TrickleInput(std::string contents) : contents_(std::move(contents)) {}
  long Read(char* buffer, std::size_t size) override {
    if (position_ == contents_.size() || size == 0) return 0;
    buffer[0] = contents_[position_++];
    return 1;
  }

 private:
  std::string contents_;
  std::size_t position_ = 0;
};

TEST(LineReader, LineEndsSplitAcrossReadsStayOneLineEnd) {
  LineReader reader(std::make_unique<TrickleInput>("ab\r\ncd\r\n\r\ne\rf\n" + std::string(300, 'g') + "\x1Ah"),
                    ErrorCode::kInputNotFound);
  Lines lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  EXPECT_EQ(lines, (Lines{"ab", "cd", "", "e", "f", std::string(255, 'g')}));
}

class FailingInput : public InputStream {
 public:
  long Read(char*, std::size_t) override { return -1; }
};

TEST(LineReader, AFileThatCannotBeReadRaisesTheGivenError) {
  LineReader reader(std::make_unique<FailingInput>(), ErrorCode::kIncludeNotFound);
  EXPECT_EQ(ErrorOf([&] { reader.AtEnd(); }), 22);
}

TEST(LineReader, ReadingPastTheEndGivesEmptyLines) {
  MemoryHost host;
  host.files["F"] = "x";
  LineReader reader(host.OpenForReading("F"), ErrorCode::kInputNotFound);
  EXPECT_EQ(reader.ReadLine(), "x");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(NormaliseLine, UpperCasesOutsideQuotesAndTurnsTabsIntoBlanks) {
  EXPECT_EQ(NormaliseLine("mov a,#'x'"), "MOV A,#'x'");
  EXPECT_EQ(NormaliseLine("db 'Ab';cd"), "DB 'Ab';CD");
  EXPECT_EQ(NormaliseLine("db 'abc"), "DB 'abc");
  EXPECT_EQ(NormaliseLine("\tdb\t'a\tb'"), " DB 'a b'");
  EXPECT_EQ(NormaliseLine("\xE9z"), "\xE9Z") << "bytes above 127 stay";
}

TEST(StripComment, CutsAtTheFirstSemicolonOutsideQuotes) {
  auto strip = [](std::string line) {
    StripComment(line);
    return line;
  };
  EXPECT_EQ(strip("DB 'Ab';CD"), "DB 'Ab'");
  EXPECT_EQ(strip("DB ';'"), "DB ';'");
  EXPECT_EQ(strip("  NOP  ; x ; y"), "  NOP  ");
  EXPECT_EQ(strip("DB ''';'"), "DB ''';'") << "a doubled quote flips twice";
}

TEST(FindNamedFile, TriesTheNameAsWrittenThenIgnoringCaseThenTheFallbackFolders) {
  MemoryHost host;
  host.files["inc/Tab.inc"] = "";
  host.files["defs/AT89S52.DEF"] = "";
  host.files["8051.def"] = "";
  host.folders.insert("Dir.inc");
  EXPECT_EQ(FindNamedFile(host, "inc/Tab.inc"), "inc/Tab.inc");
  EXPECT_EQ(FindNamedFile(host, "INC\\TAB.INC"), "inc/Tab.inc");
  EXPECT_EQ(FindNamedFile(host, "8051.DEF"), "8051.def");
  EXPECT_EQ(FindNamedFile(host, "at89s52.def", {"defs"}), "defs/AT89S52.DEF");
  EXPECT_EQ(FindNamedFile(host, "AT89S52.DEF"), std::nullopt);
  EXPECT_EQ(FindNamedFile(host, "DIR.INC"), std::nullopt) << "a folder is no file";
  EXPECT_EQ(FindNamedFile(host, ""), std::nullopt);
}

TEST(FindNamedFile, PassesOverAFolderThatMatchesLikeTheFile) {
  MemoryHost host;
  host.folders.insert("Chip.def");
  host.files["chip.DEF"] = "";
  host.folders.insert("INC");
  host.files["inc/a.inc"] = "";
  EXPECT_EQ(FindNamedFile(host, "CHIP.DEF"), "chip.DEF");
  EXPECT_EQ(FindNamedFile(host, "INC/A.INC"), "inc/a.inc");
}

TEST(FindNamedFile, LooksForTheBareFileNameInTheShippedFolders) {
  MemoryHost host;
  host.files["defs/8051.DEF"] = "";
  EXPECT_EQ(FindNamedFile(host, "C:\\ASM\\8051.DEF", {"defs"}), "defs/8051.DEF");
  EXPECT_EQ(FindNamedFile(host, "C:8051.def", {"defs"}), "defs/8051.DEF");
  EXPECT_EQ(FindNamedFile(host, "/opt/chips/8051.DEF", {"defs"}), "defs/8051.DEF");
  EXPECT_EQ(FindNamedFile(host, "ASM\\", {"defs"}), std::nullopt);
}

}  // namespace
}  // namespace tevron
