/*
 * Tests the way from file bytes to a classified line: splitting input into lines, scanning a line
 * into kind, label field and statement, and finding the file a name stands for. The reader tests
 * feed bytes from a memory host or from small streams that control how reads fall or fail. The
 * scanner tests pass one raw line through Scanned and query the returned object. The finder tests
 * fill a memory host with names alone, as contents play no part there. The tests share no changing
 * state, so their order is free.
 */
#include <gtest/gtest.h>

#include "driver/memory_host.h"
#include "source/file_finder.h"
#include "source/line_reader.h"
#include "source/source_input.h"
#include "test_support.h"

namespace tevron {
using namespace std::string_literals;
namespace {

// AtEnd is asked before each ReadLine, because ReadLine past the end gives an empty line rather
// than an error and would add one too many.
std::vector<std::string> ReadAllLines(const std::string& contents) {
  MemoryHost host;
  host.files["F"] = contents;
  LineReader reader(host.OpenForReading("F"), ErrorCode::kInputNotFound);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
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
  // Text before character 26 counts as a line though no line end follows it. The literal is split
  // because c is a hex digit and would be read as part of the escape.
  EXPECT_EQ(ReadAllLines("a\r\nb\x1A" "c\r\nd"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadAllLines("\x1A" "abc"), Lines{});
}

TEST(LineReader, CutsLongLinesAndGoesOnWithTheNext) {
  std::string longLine(300, 'x');
  Lines lines = ReadAllLines(longLine + "\r\nnext");
  // The 45 characters beyond 255 must vanish, not come back as a third line. ASSERT stops the test
  // here, since the indexing below needs both lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST(LineReader, KeepsNulBytesAndCrossesBlockBoundaries) {
  std::string contents;
  // The s suffix keeps the NUL and what follows it. Lines take 6 bytes with a lone CR and 7 with
  // CR LF, so line ends fall at shifting places in a block whose size is a power of two.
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
  // Each CR and its LF arrive in separate reads, so the reader has to remember the CR. The last
  // line is both over 255 characters and ended by character 26.
  LineReader reader(std::make_unique<TrickleInput>("ab\r\ncd\r\n\r\ne\rf\n" + std::string(300, 'g') + "\x1Ah"),
                    ErrorCode::kInputNotFound);
  Lines lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  EXPECT_EQ(lines, (Lines{"ab", "cd", "", "e", "f", std::string(255, 'g')}));
}

// A negative count reports a failed read, unlike the 0 with which TrickleInput marks its end.
class FailingInput : public InputStream {
 public:
  long Read(char*, std::size_t) override { return -1; }
};

TEST(LineReader, AFileThatCannotBeReadRaisesTheGivenError) {
  // Built outside the lambda, so an exception from the constructor would escape ErrorOf: the error
  // has to come from AtEnd.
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

// The scanner reads whole blocks: the line is given the room behind it
// that the reader leaves.
ScannedLine Scanned(std::string_view raw) {
  // The view given to Scan covers raw.size() characters, so the filler is readable but no part of
  // the line. A scan running too far would show the q's. The buffer dies on return, so the results
  // read later must not point into it.
  std::string padded(raw);
  padded.append(kReadBehind, 'q');
  ScannedLine line;
  line.Scan({padded.data(), raw.size()});
  return line;
}

TEST(ScannedLine, UpperCasesOutsideQuotesAndTurnsTabsIntoBlanks) {
  EXPECT_EQ(Scanned("mov a,#'x'").Text(), "MOV A,#'x'");
  EXPECT_EQ(Scanned("db 'Ab';cd").Text(), "DB 'Ab';CD");
  EXPECT_EQ(Scanned("db 'abc").Text(), "DB 'abc");
  EXPECT_EQ(Scanned("\tdb\t'a\tb'").Text(), " DB 'a b'");
  EXPECT_EQ(Scanned("\xE9z").Text(), "\xE9Z") << "bytes above 127 stay";
  // The quotes open before it, close after it and open again after s, so only the s is
  // upper-cased.
  EXPECT_EQ(Scanned("; 'it's' end").Text(), "; 'it'S' end") << "a comment line too, when asked";
  EXPECT_EQ(Scanned(" nop ; 'x' org y").Text(), " NOP ; 'x' ORG Y");
  EXPECT_EQ(Scanned("\tnop").Raw(), "\tnop");
}

TEST(ScannedLine, CutsTheCommentAtTheFirstSemicolonOutsideQuotes) {
  EXPECT_EQ(Scanned(" DB 'Ab';CD").Statement(), "DB 'Ab'");
  EXPECT_EQ(Scanned(" DB ';'").Statement(), "DB ';'");
  EXPECT_EQ(Scanned("   NOP  ; x ; y").Statement(), "NOP");
  EXPECT_EQ(Scanned(" DB ''';'").Statement(), "DB ''';'") << "a doubled quote flips twice";
  // The comment is looked for from the start of what follows the label
  // field, whatever quotes the field holds.
  EXPECT_EQ(Scanned("A'B C;D'").Statement(), "C");
  // Text follows quotes from the start of the line, so the one after A keeps c;d in lower case,
  // while Statement above starts afresh behind the label field.
  EXPECT_EQ(Scanned("A'B c;d'").Text(), "A'B c;d'");
}

TEST(ScannedLine, CutsTheLabelFieldAtTheFirstColonOrBlank) {
  struct Case {
    const char* raw;
    bool hasLabel;
    const char* label;
    const char* statement;
  };
  // Text in column 1 is a label field even if it reads like an instruction. ":NOP" and "  NOP"
  // both give an empty label, and only HasLabelField tells them apart. A semicolon does not end
  // the field, as "LAB;X Y" shows.
  const Case cases[] = {
      {"LOOP: DJNZ R7,LOOP", true, "LOOP", "DJNZ R7,LOOP"},
      {"loop:nop", true, "LOOP", "NOP"},
      {"LOOP1", true, "LOOP1", ""},
      {"LOOP\tNOP", true, "LOOP", "NOP"},
      {"  NOP", false, "", "NOP"},
      {":NOP", true, "", "NOP"},
      {"LAB;X Y", true, "LAB;X", "Y"},
      {"NOP", true, "NOP", ""},
  };
  for (const Case& c : cases) {
    ScannedLine line = Scanned(c.raw);
    EXPECT_EQ(line.Kind(), LineKind::kStatement) << c.raw;
    EXPECT_EQ(line.HasLabelField(), c.hasLabel) << c.raw;
    EXPECT_EQ(line.LabelField(), c.label) << c.raw;
    EXPECT_EQ(line.Statement(), c.statement) << c.raw;
  }
}

// The tests look anywhere in the normalised line, comment and quoted text
// included, in this order: comment in column 1, END, ORG, EQU; then a
// label field INCLUDE, in either case, makes an INCLUDE line.
TEST(ScannedLine, ClassifiesInTheOrderOfTheLineTests) {
  struct Case {
    const char* raw;
    LineKind kind;
  };
  // A blank before END is not enough: "FINISH: END" stays a statement. "END ; the end" becomes
  // kEnd through the upper-cased " end" in its comment, but a quoted ' end' keeps its case and
  // does not count. ORG needs a blank on both sides, so ";ORG 5" and a final "; ORG" do not match.
  const Case cases[] = {
      {"", LineKind::kEmpty},
      {"; ORG 5", LineKind::kComment},
      {"  END", LineKind::kEnd},
      {"\tend", LineKind::kEnd},
      {"  ENDPROG", LineKind::kEnd},
      {"  LJMP ENDPROG", LineKind::kStatement},
      {"END", LineKind::kStatement},
      {"END ; the end", LineKind::kEnd},
      {"FINISH: END", LineKind::kStatement},
      {"  ORG 100H", LineKind::kOrg},
      {"ORG 100H", LineKind::kStatement},
      {"START: ORG 100H", LineKind::kOrg},
      {"  NOP ; org 5 later", LineKind::kOrg},
      {"  NOP ;\torg\t5", LineKind::kOrg},
      {"  NOP ; 'org' 5", LineKind::kStatement},
      {"  NOP ; ' ORG ' 5", LineKind::kOrg},
      {"  NOP ; ' org ' 5", LineKind::kStatement},
      {"X EQU 5", LineKind::kEqu},
      {"X EQU 5 ; ORG ", LineKind::kOrg},
      {"  DB ' EQU '", LineKind::kEqu},
      {"  DB ' equ '", LineKind::kStatement},
      {"  NOP ;ORG 5", LineKind::kStatement},
      {"  NOP ; ORG", LineKind::kStatement},
      {"  END;", LineKind::kEnd},
      {"END ORG ' end'", LineKind::kOrg},
      {"ENDX ORG 5 ' end'", LineKind::kOrg},
      {" END ", LineKind::kEnd},
      {"INCLUDE PART.INC", LineKind::kInclude},
      {"include part.inc ; the table", LineKind::kInclude},
      {"Include:PART.INC", LineKind::kInclude},
      {"INCLUDE 'Part.inc'", LineKind::kInclude},
      {"INCLUDE", LineKind::kInclude},
      {"  INCLUDE PART.INC", LineKind::kStatement},
      {"INCLUDES PART.INC", LineKind::kStatement},
      {"INCLUDE X EQU 5", LineKind::kEqu},
      {"INCLUDE ORG.INC ; ORG 5", LineKind::kOrg},
  };
  for (const Case& c : cases) EXPECT_EQ(Scanned(c.raw).Kind(), c.kind) << c.raw;
}

// A line is looked at 64 characters at a time: what runs across those
// boundaries, a quoted text that is still open included, is found alike.
TEST(ScannedLine, FindsFieldsAcrossLongLines) {
  struct Case {
    std::string raw;
    LineKind kind;
    std::string label;
    std::string statement;
  };
  const std::string as(60, 'a');
  const std::string blanks(100, ' ');
  // With 62 blanks in front, " org " covers positions 62 to 66 and crosses the boundary at 64. The
  // quote at position 5 is still open at the semicolon, which stands at 66 with one run of a's and
  // at 186 with three, where the whole second block is quoted text.
  const Case cases[] = {
      {std::string(62, ' ') + " org 5", LineKind::kOrg, "", "ORG 5"},
      {std::string(61, ' ') + "X EQU 5", LineKind::kEqu, "", "X EQU 5"},
      {"X DB '" + as + ";'" + " ; 'b;", LineKind::kStatement, "X", "DB '" + as + ";'"},
      {"X DB '" + as + as + as + ";' ; c", LineKind::kStatement, "X", "DB '" + as + as + as + ";'"},
      {std::string(70, 'L') + ": nop", LineKind::kStatement, std::string(70, 'L'), "NOP"},
      {"L" + blanks + "nop" + blanks + "; c", LineKind::kStatement, "L", "NOP"},
      {blanks + blanks + "end", LineKind::kEnd, "", "END"},
      {" nop" + blanks + blanks + "  '", LineKind::kStatement, "", "NOP" + blanks + blanks + "  '"},
  };
  for (const Case& c : cases) {
    ScannedLine line = Scanned(c.raw);
    EXPECT_EQ(line.Kind(), c.kind) << c.raw;
    EXPECT_EQ(line.LabelField(), c.label) << c.raw;
    EXPECT_EQ(line.Statement(), c.statement) << c.raw;
  }
  EXPECT_EQ(Scanned(" db '" + as + "' " + as).Text(), " DB '" + as + "' " + std::string(60, 'A'));
  EXPECT_EQ(Scanned(" db '" + as + as + as + "' x").Text(), " DB '" + as + as + as + "' X");
}

const SearchFolders kShipped{.sourceFolder = "", .shippedFolders = {"defs"}};

// A hit gives the name as the host holds it, not as asked for. Shipped folders count only when
// passed: AT89S52.DEF is found with kShipped and not without.
TEST(FindNamedFile, TriesTheNameAsWrittenThenIgnoringCaseThenTheFallbackFolders) {
  MemoryHost host;
  host.files["inc/Tab.inc"] = "";
  host.files["defs/AT89S52.DEF"] = "";
  host.files["8051.def"] = "";
  host.folders.insert("Dir.inc");
  EXPECT_EQ(FindNamedFile(host, "inc/Tab.inc"), "inc/Tab.inc");
  EXPECT_EQ(FindNamedFile(host, "INC\\TAB.INC"), "inc/Tab.inc");
  EXPECT_EQ(FindNamedFile(host, "8051.DEF"), "8051.def");
  EXPECT_EQ(FindNamedFile(host, "at89s52.def", kShipped), "defs/AT89S52.DEF");
  EXPECT_EQ(FindNamedFile(host, "AT89S52.DEF"), std::nullopt);
  EXPECT_EQ(FindNamedFile(host, "DIR.INC"), std::nullopt) << "a folder is no file";
  EXPECT_EQ(FindNamedFile(host, ""), std::nullopt);
}

// The search must go on after a match that leads nowhere: INC fits the folder part exactly but
// holds no A.INC, so inc is tried too.
TEST(FindNamedFile, PassesOverAFolderThatMatchesLikeTheFile) {
  MemoryHost host;
  host.folders.insert("Chip.def");
  host.files["chip.DEF"] = "";
  host.folders.insert("INC");
  host.files["inc/a.inc"] = "";
  EXPECT_EQ(FindNamedFile(host, "CHIP.DEF"), "chip.DEF");
  EXPECT_EQ(FindNamedFile(host, "INC/A.INC"), "inc/a.inc");
}

// The bare name is what follows the last slash, backslash or drive colon. "ASM\" leaves nothing
// behind its backslash, so there is no file to look for.
TEST(FindNamedFile, LooksForTheBareFileNameInTheShippedFolders) {
  MemoryHost host;
  host.files["defs/8051.DEF"] = "";
  EXPECT_EQ(FindNamedFile(host, "C:\\ASM\\8051.DEF", kShipped), "defs/8051.DEF");
  EXPECT_EQ(FindNamedFile(host, "C:8051.def", kShipped), "defs/8051.DEF");
  EXPECT_EQ(FindNamedFile(host, "/opt/chips/8051.DEF", kShipped), "defs/8051.DEF");
  EXPECT_EQ(FindNamedFile(host, "ASM\\", kShipped), std::nullopt);
}

// `tevron src/prog.asm` from the project's top folder: what the current
// directory holds comes first, then the source's folder, then the shipped
// definitions.
TEST(FindNamedFile, LooksInTheMainSourcesFolderAfterTheCurrentDirectory) {
  MemoryHost host;
  for (const char* file : {"src/prog.inc", "src/Inc/Tab.INC", "here.inc", "src/here.inc", "src/CHIP.DEF",
                           "defs/CHIP.DEF", "defs/8051.DEF", "src/sub/x.inc"}) {
    host.files[file] = "";
  }
  const SearchFolders fromSrc{.sourceFolder = "src", .shippedFolders = {"defs"}};
  struct Case {
    std::string name;
    SearchFolders folders;
    std::optional<std::string> found;
  };
  // here.inc exists in both places and the current directory wins, just as src wins over defs for
  // chip.def. A name with a leading slash is not looked for under the source's folder, so
  // "/prog.inc" misses src/prog.inc.
  const std::vector<Case> cases = {
      {"prog.inc", fromSrc, "src/prog.inc"},
      {"INC\\TAB.INC", fromSrc, "src/Inc/Tab.INC"},
      {"here.inc", fromSrc, "here.inc"},
      {"chip.def", fromSrc, "src/CHIP.DEF"},
      {"8051.def", fromSrc, "defs/8051.DEF"},
      {"x.inc", {.sourceFolder = "src/sub", .shippedFolders = {}}, "src/sub/x.inc"},
      {"SUB/X.INC", {.sourceFolder = "src", .shippedFolders = {}}, "src/sub/x.inc"},
      {"prog.inc", {}, std::nullopt},
      {"/prog.inc", fromSrc, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindNamedFile(host, c.name, c.folders), c.found) << c.name;
}

// A file in the root folder keeps the slash as its folder, because an empty result already stands
// for a name without any folder.
TEST(FolderOf, GivesThePathUpToItsLastSlash) {
  EXPECT_EQ(FolderOf("src/prog.asm"), "src");
  EXPECT_EQ(FolderOf("a/b/c.asm"), "a/b");
  EXPECT_EQ(FolderOf("../prog.asm"), "..");
  EXPECT_EQ(FolderOf("/prog.asm"), "/");
  EXPECT_EQ(FolderOf("prog.asm"), "");
  EXPECT_EQ(FolderOf("a\\b.asm"), "") << "a backslash belongs to the name on this host";
}

}  // namespace
}  // namespace tevron
