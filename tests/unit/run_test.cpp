// Whole runs over the in-memory host: what the disk cannot easily show.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "driver/assembler.h"
#include "driver/memory_host.h"

namespace tevron {
namespace {

const char* kDefinitions = "Test chip\r\n*\r\nACC EQU 0E0H\r\n";

// Each test starts from a program that assembles without error and changes just what it is about.
class RunTest : public testing::Test {
 protected:
  // The include gives bytes 01 02 and the NOP gives 00, so an unchanged run yields three bytes.
  // The options ask for the HEX file, the listing and the binary.
  void SetUp() override {
    host.files["8051.DEF"] = kDefinitions;
    host.files["T.ASM"] = "CPU 8051.DEF\r\nINCLUDE PART.INC\r\n    NOP\r\n    END\r\n";
    host.files["PART.INC"] = "    DB 1,2\r\n";
    host.arguments = {"/H", "/L", "/B", "T.ASM"};
  }

  // The console text after the banner's five lines.
  std::string OutAfterBanner() const {
    std::size_t at = 0;
    // Each step moves to the character after the next line end, so five steps lead to the start of
    // the sixth line.
    for (int i = 0; i < 5; ++i) at = host.out.find('\n', at) + 1;
    return host.out.substr(at);
  }

  MemoryHost host;
};

TEST_F(RunTest, AssemblesInMemory) {
  // The start and end times of the run, to hundredths of a second: 1.26 seconds apart, shown as
  // 1.3.
  host.clock = {{10, 0, 0, 0}, {10, 0, 1, 26}};
  EXPECT_EQ(RunAssembler(host), 0);
  // The length is given because the last byte is zero, where a plain C string would end.
  EXPECT_EQ(host.File("T.BIN"), std::string("\x01\x02\x00", 3));
  // The checksum makes the record's bytes add up to 0 modulo 256: 03 + 01 + 02 = 06, so it is FA.
  EXPECT_EQ(host.File("T.HEX"), ":03000000010200FA\r\n:00000001FF\r\n");
  EXPECT_NE(host.File("T.LST").find("Zbior: \"T.ASM\" , 3 bajt(ow), 1.3 sekund(y).\r\n"), std::string::npos);
  EXPECT_NE(OutAfterBanner().find("Zbior: \"T.ASM\" , 3 bajt(ow), 1.3 sekund(y).\n"), std::string::npos);
  EXPECT_EQ(host.err, "");
  // The colour is changed once and set back, so the console is not left in light cyan.
  EXPECT_EQ(host.colours, (std::vector<TextColour>{TextColour::kLightCyan, TextColour::kLightGrey}));
}

// Nothing of a quiet run reaches standard output, not even a colour change.
TEST_F(RunTest, AQuietRunPrintsNothingButItsErrors) {
  // The option stands after the file name here, so options must be accepted on either side of it.
  host.arguments = {"/H", "T.ASM", "-q"};
  EXPECT_EQ(RunAssembler(host), 0);
  EXPECT_EQ(host.out, "");
  EXPECT_TRUE(host.colours.empty());
  EXPECT_EQ(host.File("T.HEX"), ":03000000010200FA\r\n:00000001FF\r\n");

  // The second run uses the same host. `err` is not cleared, so the exact comparison below also
  // shows that the first run wrote no error.
  host.out.clear();
  host.files["T.ASM"] = "CPU 8051.DEF\r\n    NOPE\r\n    END\r\n";
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.out, "");
  EXPECT_EQ(host.err, "Zbior: \"T.ASM\"\nBlad w 2 linii: Nieznany mnemonik\n\"    NOPE\"\n");
}

TEST_F(RunTest, AnOutputThatCannotBeCreatedEndsTheRunAndRemovesTheOthers) {
  // The listing is made before the HEX file, so there is already an output to remove when this one
  // fails.
  host.failingCreates.insert("T.HEX");
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Blad zapisu zbioru \"T.HEX\" !\n");
  EXPECT_FALSE(host.HasFile("T.LST"));
  EXPECT_FALSE(host.HasFile("T.BIN"));
}

// A file name as a test name: "T.LST" becomes T_LST.
std::string FileTestName(std::string name) {
  for (char& c : name) {
    // The cast matters because isalnum is undefined for a negative char. Google Test does not
    // accept a dot in a test name.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// WithParamInterface adds just the parameter, because RunTest already brings testing::Test as its
// base.
class FailedWrite : public RunTest, public testing::WithParamInterface<const char*> {};

// What the six options of the test below make from T.ASM; /G alone accounts for two, T.ihx and
// T.cdb.
const char* const kEveryOutput[] = {"T.LST", "T.HEX", "T.BIN", "T.SYM", "T.ihx", "T.cdb", "T.D"};

TEST_P(FailedWrite, RemovesEveryOutputOfTheRun) {
  const std::string name = GetParam();
  host.arguments = {"/H", "/L", "/B", "/S", "/G", "/M", "T.ASM"};
  // Only the named output fails, so the error must name it while the check covers all seven,
  // whether made before it or after it.
  host.writeLimits = {{name, 1}};
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Blad zapisu zbioru \"" + name + "\" !\n");
  for (const char* output : kEveryOutput) EXPECT_FALSE(host.HasFile(output)) << output;
}

INSTANTIATE_TEST_SUITE_P(EachOutput, FailedWrite, testing::ValuesIn(kEveryOutput),
                         [](const testing::TestParamInfo<const char*>& info) { return FileTestName(info.param); });

struct RenamedSource {
  const char* name;    // the source's name, that of an output file
  const char* option;  // the option asking for that output
};

// Each case gives the source the very name that the output of its option would take, since outputs
// are named after the source.
class SourceNamedLikeAnOutput : public RunTest, public testing::WithParamInterface<RenamedSource> {};

TEST_P(SourceNamedLikeAnOutput, IsNeverReplaced) {
  const RenamedSource& c = GetParam();
  // The text is copied out before its entry is erased; it serves as the new source and as the
  // expected contents at the end.
  const std::string source = host.File("T.ASM");
  host.files.erase("T.ASM");
  host.files[c.name] = source;
  // One option only, so no other output can be the cause of the error.
  host.arguments = {c.option, c.name};
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Blad zapisu zbioru \"" + std::string(c.name) + "\" !\n");
  EXPECT_EQ(host.File(c.name), source) << "the source is left as it was";
}

INSTANTIATE_TEST_SUITE_P(EachOutput, SourceNamedLikeAnOutput,
                         testing::Values(RenamedSource{"T.LST", "/L"}, RenamedSource{"T.HEX", "/H"},
                                         RenamedSource{"T.BIN", "/B"}, RenamedSource{"T.SYM", "/S"},
                                         RenamedSource{"T.ihx", "/G"}, RenamedSource{"T.cdb", "/G"},
                                         RenamedSource{"T.D", "/M"}),
                         [](const testing::TestParamInfo<RenamedSource>& info) {
                           return FileTestName(info.param.name);
                         });

TEST_F(RunTest, AnIncludedFileNamedLikeAnOutputIsNeverReplaced) {
  // The included file takes the name that /H, set in SetUp, gives the HEX file.
  host.files["T.HEX"] = host.File("PART.INC");
  host.files["T.ASM"] = "CPU 8051.DEF\r\nINCLUDE T.HEX\r\n    END\r\n";
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Blad zapisu zbioru \"T.HEX\" !\n") << "an included file is read in pass 2 too";
  EXPECT_TRUE(host.HasFile("T.HEX"));
  EXPECT_FALSE(host.HasFile("T.LST"));
}

struct UnreadableFile {
  const char* file;
  const char* message;
};

class Unreadable : public RunTest, public testing::WithParamInterface<UnreadableFile> {};

TEST_P(Unreadable, GivesItsOwnMessage) {
  host.unreadable = {GetParam().file};
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    EachInput, Unreadable,
    testing::Values(UnreadableFile{"T.ASM", "Nie znaleziono zbioru wejsciowego !\n"},
                    UnreadableFile{"8051.DEF", "Nie znaleziono pliku definicyjnego CPU !\n"},
                    UnreadableFile{"PART.INC",
                                   "Zbior: \"T.ASM\"\nBlad w 2 linii: Nie znaleziono zbioru w deklaracji "
                                   "\"include\" !\n\"INCLUDE PART.INC\"\n"}),
    [](const testing::TestParamInfo<UnreadableFile>& info) { return FileTestName(info.param.file); });

TEST_F(RunTest, StandardOutputHoldsWhatCameBeforeTheError) {
  host.files["T.ASM"] = "CPU 8051.DEF\r\n    FOO\r\n    END\r\n";
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(OutAfterBanner(), "\xE2\x96\xA0 Koniec czytania zbioru definicyjnego\n\n");
  EXPECT_EQ(host.err, "Zbior: \"T.ASM\"\nBlad w 2 linii: Nieznany mnemonik\n\"    FOO\"\n");
}

TEST(ElapsedText, RoundsToTenthsAndCountsOnPastMidnight) {
  EXPECT_EQ(ElapsedText({10, 0, 0, 0}, {10, 0, 0, 4}), "0.0");
  EXPECT_EQ(ElapsedText({10, 0, 0, 0}, {10, 0, 0, 5}), "0.1");
  EXPECT_EQ(ElapsedText({10, 0, 59, 99}, {10, 1, 1, 0}), "1.0");
  EXPECT_EQ(ElapsedText({23, 59, 59, 90}, {0, 0, 0, 40}), "0.5");
  EXPECT_EQ(ElapsedText({0, 0, 0, 0}, {2, 0, 0, 0}), "7200.0");
}

TEST(RobustRuns, GarbageSourcesEndInAMessageNeverACrash) {
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing source
  // comes back on the next run.
  std::mt19937 random(12345);
  // The zero byte needs the count constructor, since "\0" as a literal would give an empty string.
  // The 300 letters try a very long name or line.
  const std::string pieces[] = {"CPU 8051.DEF", " DB ", " MOV A,#", " LJMP ", " SJMP L", "L:", " ORG ", " EQU ",
                                "'", ",", ";", "\t", "\r", "\n", "\x1A", std::string(1, '\0'), "\xFF", " INCLUDE X",
                                " END", "0FFH", "@R", "#", " DD 1H2H", std::string(300, 'A')};
  for (int run = 0; run < 300; ++run) {
    MemoryHost host;
    host.files["8051.DEF"] = kDefinitions;
    host.files["X"] = " NOP\r\n";
    // Half the sources begin with a valid CPU line, so that the garbage after it is reached as
    // well.
    std::string source = run % 2 ? "CPU 8051.DEF\r\n" : "";
    int count = static_cast<int>(random() % 40);
    // From 0 to 39 pieces are joined without line ends, except where a piece is one itself.
    for (int i = 0; i < count; ++i) source += pieces[random() % std::size(pieces)];
    host.files["G.ASM"] = source;
    host.arguments = {"/H", "/L", "/B", "G.ASM"};
    int exitCode = RunAssembler(host);
    ASSERT_TRUE(exitCode == 0 || exitCode == 1) << source;
    // Exit code and message must go together: 1 with a text in `err`, 0 with none.
    ASSERT_EQ(exitCode == 1, !host.err.empty()) << source;
    if (exitCode == 1) {
      ASSERT_FALSE(host.HasFile("G.HEX") || host.HasFile("G.LST") || host.HasFile("G.BIN")) << source;
    }
  }
}

}  // namespace
}  // namespace tevron

namespace tevron {
namespace {

// Sources longer than 65 535 lines keep their true line numbers, in a
// message of either pass, in the listing, whose number field grows only
// for six digits, and in the symbol table, whose lines wrap as wide.
class LongSource : public testing::Test {
 protected:
  void SetUp() override {
    host.files["8051.DEF"] = kDefinitions;
    host.arguments = {"/L", "T.ASM"};
  }
  void Write(const std::string& lastLines, int fillerEnd = 70000) {
    std::string source = "CPU 8051.DEF\r\n";
    for (int line = 2; line <= fillerEnd; ++line) source += "; filler\r\n";
    host.files["T.ASM"] = source + lastLines;
  }
  MemoryHost host;
};

TEST_F(LongSource, AnErrorOfPassOneNamesItsTrueLine) {
  Write("    FOO\r\n    END\r\n");
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Zbior: \"T.ASM\"\nBlad w 70001 linii: Nieznany mnemonik\n\"    FOO\"\n");
}

TEST_F(LongSource, AnErrorOfPassTwoNamesItsTrueLine) {
  // That NOWHERE is undefined shows only once all labels are known, so this error comes from pass
  // 2.
  Write("    SJMP NOWHERE\r\n    END\r\n");
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Zbior: \"T.ASM\"\nBlad w 70001 linii: Niezdefiniowana etykieta\n\"    SJMP NOWHERE\"\n");
}

TEST_F(LongSource, TheListingNumbersEveryLineOnPastSixteenBits) {
  Write("    END\r\n");
  ASSERT_EQ(RunAssembler(host), 0) << host.err;
  const std::string& listing = host.File("T.LST");
  // 65536 is the first number that sixteen bits cannot hold; it would come out as 0.
  EXPECT_NE(listing.find("\r\n65536                 ; filler\r\n"), std::string::npos);
  EXPECT_NE(listing.find("\r\n70001  0000                   END\r\n"), std::string::npos);
  EXPECT_EQ(listing.find("\r\n    1  "), std::string::npos) << "no second line 1";
}

TEST_F(LongSource, TheSymbolTableNumbersEveryLineOnPastFiveDigits) {
  std::string lastLines = "LOOP: NOP\r\n";
  for (int use = 0; use < 10; ++use) lastLines += "    SJMP LOOP\r\n";
  // The filler ends at 99998, which puts LOOP at 99999, the ten jumps at 100000 to 100009 and
  // UNUSED at 100010. The numbers thus pass from five digits to six within one symbol's entry.
  Write(lastLines + "UNUSED EQU 5\r\n    END\r\n", 99998);
  // Replaces the /L from SetUp, as the symbol table alone is looked at.
  host.arguments = {"/S", "T.ASM"};
  ASSERT_EQ(RunAssembler(host), 0) << host.err;
  const std::string& table = host.File("T.SYM");
  // Eight uses fill the first line to 74 characters and a ninth would make it 81, so the last two
  // go on the next line. UNUSED has no line of uses.
  EXPECT_NE(table.find("\r\nLOOP        etykieta    0000H           T.ASM:99999\r\n"
                       "    uzycia: T.ASM: 100000 100001 100002 100003 100004 100005 100006 100007\r\n"
                       "            100008 100009\r\n"
                       "UNUSED      EQU         0005H    N      T.ASM:100010\r\n"),
            std::string::npos)
      << table;
}

}  // namespace
}  // namespace tevron
