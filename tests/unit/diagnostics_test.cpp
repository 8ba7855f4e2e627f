// Diagnostics as a front end receives them: where each error stands, what
// its detail says, the warnings a run finds without /W, and the two
// one-line forms.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/assembler.h"
#include "driver/diagnostic_format.h"
#include "driver/error_details.h"
#include "driver/memory_host.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

// The smallest definition file the runs below can load: one header line, a line holding just an
// asterisk, then the names. The tests' sources open with CPU 8051.DEF, so a host needs it under
// that name.
const char* kDefinitions = "Test chip\r\n*\r\nP1 EQU 90H\r\nP1_0 EQU 90H\r\n";

// Keeps a copy of each diagnostic in the order reported, so a test can still read them once the
// run is over. The run gets a pointer to it, so it must outlive the call.
struct Collected : DiagnosticSink {
  void Report(const Diagnostic& diagnostic) override { all.push_back(diagnostic); }
  std::vector<Diagnostic> all;
};

struct ErrorPlace {
  // Serves as the failure label and also as the suffix of the test's name, so it must be unique in
  // the suite and hold just letters, digits and underscores.
  const char* name;
  std::map<std::string, std::string> files;  // besides 8051.DEF
  std::vector<std::string> arguments;
  // The number inside the diagnostic, not the run's result, which is 1 for every row.
  int code;
  const char* file;
  // Counted from 1; 0 goes with an empty file name, when the error belongs to no source.
  std::size_t line;
  const char* sourceLine;
  const char* includedFrom;  // "FILE:LINE", or "" for none
  // An empty string is found in every text, so a row with "" here leaves the detail unchecked.
  const char* detail;        // a part of the detail
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const ErrorPlace& c, std::ostream* out) { *out << c.name; }

std::string Place(const std::optional<FileLine>& at) {
  return at ? at->file + ":" + std::to_string(at->line) : std::string();
}

class ErrorPlaces : public testing::TestWithParam<ErrorPlace> {};

// The error is the run's last diagnostic, with the file and line an editor
// jumps to.
TEST_P(ErrorPlaces, NameTheirFileAndLine) {
  const ErrorPlace& c = GetParam();
  MemoryHost host;
  host.files["8051.DEF"] = kDefinitions;
  // Runs after the shared definitions are stored, so a row that lists 8051.DEF itself would
  // replace them.
  for (const auto& [name, text] : c.files) host.files[name] = text;
  host.arguments = c.arguments;
  // The not-found rows expect this folder in the detail, last in the list of places tried:
  // "NOPE.DEF, src/NOPE.DEF, defs/NOPE.DEF".
  host.definitionFolders = {"defs"};
  Collected sink;
  EXPECT_EQ(RunAssembler(host, &sink), 1);
  // Must stop the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(sink.all.empty());
  // Warnings reach the sink even without /W and may come before the error, so the last entry is
  // taken, not the first.
  const Diagnostic& error = sink.all.back();
  EXPECT_EQ(error.severity, Severity::kError);
  EXPECT_EQ(error.code, c.code);
  EXPECT_EQ(error.file, c.file);
  EXPECT_EQ(error.line, c.line);
  EXPECT_EQ(error.sourceLine, c.sourceLine);
  EXPECT_EQ(Place(error.includedFrom), c.includedFrom);
  EXPECT_NE(error.detail.find(c.detail), std::string::npos) << error.detail;
}

const std::string kInclude = "CPU 8051.DEF\r\n    NOP\r\nINCLUDE part.inc\r\n    END\r\n";

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorPlaces,
    testing::Values(
        ErrorPlace{"NoCpuLineAtTheTop", {{"T.ASM", "; nothing\r\n    END\r\n"}}, {"T.ASM"}, 4, "T.ASM", 1, "", "",
                   "CPU AT89S52.DEF"},
        ErrorPlace{"CpuWithoutName", {{"T.ASM", "; chip\r\nCPU ;none\r\n    END\r\n"}}, {"T.ASM"}, 5, "T.ASM", 2,
                   "CPU ;none", "", "brakuje nazwy"},
        ErrorPlace{"DefinitionNotFound", {{"T.ASM", "CPU NOPE.DEF\r\n    END\r\n"}}, {"T.ASM"}, 6, "T.ASM", 1,
                   "CPU NOPE.DEF", "", "NOPE.DEF, defs/NOPE.DEF"},
        ErrorPlace{"DefinitionFromTheSourceFolder", {{"src/T.ASM", "CPU NOPE.DEF\r\n    END\r\n"}}, {"src/T.ASM"}, 6,
                   "src/T.ASM", 1, "CPU NOPE.DEF", "", "NOPE.DEF, src/NOPE.DEF, defs/NOPE.DEF"},
        ErrorPlace{"DefinitionsEmpty", {{"T.ASM", "CPU E.DEF\r\n    END\r\n"}, {"E.DEF", "header\r\n*\r\n"}}, {"T.ASM"},
                   7, "T.ASM", 1, "CPU E.DEF", "", "E.DEF"},
        ErrorPlace{"BadDefinitionLine",
                   {{"T.ASM", "CPU B.DEF\r\n    END\r\n"}, {"B.DEF", "header\r\n*\r\nA EQU 1\r\nX EQU\r\n"}},
                   {"T.ASM"}, 8, "B.DEF", 4, "X EQU", "T.ASM:1", "NAZWA EQU WARTOSC"},
        ErrorPlace{"DuplicateDefinition",
                   {{"T.ASM", "CPU B.DEF\r\n    END\r\n"}, {"B.DEF", "header\r\n*\r\nA EQU 1\r\nA EQU 2\r\n"}},
                   {"T.ASM"}, 9, "B.DEF", 4, "A EQU 2", "T.ASM:1", "nazwa A"},
        ErrorPlace{"EquValueFromAnotherAssembler", {{"T.ASM", "CPU 8051.DEF\r\nX EQU 0x10\r\n    END\r\n"}},
                   {"T.ASM"}, 10, "T.ASM", 2, "X EQU 0x10", "", "pisz z H na koncu: 10H"},
        ErrorPlace{"OrgExpression", {{"T.ASM", "CPU 8051.DEF\r\n    ORG $+10\r\n    END\r\n"}}, {"T.ASM"}, 14,
                   "T.ASM", 2, "    ORG $+10", "", "wyrazenia nie istnieja"},
        ErrorPlace{"NamesOneAfterTheCut", {{"T.ASM", "CPU 8051.DEF\r\nBLINK_LOOP_1: NOP\r\nBLINK_LOOP_2: NOP\r\n"}},
                   {"T.ASM"}, 11, "T.ASM", 3, "BLINK_LOOP_2: NOP", "", "10 pierwszych znakow: BLINK_LOOP"},
        ErrorPlace{"AnotherAssemblersMnemonic", {{"T.ASM", "CPU 8051.DEF\r\n    CALL X\r\n    END\r\n"}}, {"T.ASM"},
                   12, "T.ASM", 2, "    CALL X", "", "pisz LCALL albo ACALL"},
        ErrorPlace{"IndentedLabel", {{"T.ASM", "CPU 8051.DEF\r\n    LOOP NOP\r\n    END\r\n"}}, {"T.ASM"}, 12,
                   "T.ASM", 2, "    LOOP NOP", "", "etykieta LOOP musi stac w kolumnie 1"},
        ErrorPlace{"LabelAsData", {{"T.ASM", "CPU 8051.DEF\r\nTAB:    NOP\r\n    MOV A,#TAB\r\n    END\r\n"}}, {"T.ASM"},
                   18, "T.ASM", 3, "    MOV A,#TAB", "", "nazwa TAB jest etykieta"},
        ErrorPlace{"TextInDoubleQuotes", {{"T.ASM", "CPU 8051.DEF\r\n    DB \"AB\"\r\n    END\r\n"}}, {"T.ASM"}, 18,
                   "T.ASM", 2, "    DB \"AB\"", "", "w apostrofach"},
        ErrorPlace{"IndentedInclude", {{"T.ASM", "CPU 8051.DEF\r\n    INCLUDE X.INC\r\n    END\r\n"}}, {"T.ASM"}, 12,
                   "T.ASM", 2, "    INCLUDE X.INC", "", "INCLUDE pisz od kolumny 1"},
        ErrorPlace{"JumpTooFar", {{"T.ASM", "CPU 8051.DEF\r\n    SJMP FAR\r\n    ORG 300H\r\nFAR: NOP\r\n    END\r\n"}},
                   {"T.ASM"}, 19, "T.ASM", 2, "    SJMP FAR", "", "etykieta FAR pod adresem 0300H"},
        ErrorPlace{"ByteTooLarge", {{"T.ASM", "CPU 8051.DEF\r\nX EQU 400\r\n    MOV A,#X\r\n    END\r\n"}}, {"T.ASM"},
                   19, "T.ASM", 3, "    MOV A,#X", "", "stala X = 400"},
        ErrorPlace{"IncludeNotFound", {{"T.ASM", kInclude}}, {"T.ASM"}, 22, "T.ASM", 3, "INCLUDE part.inc", "",
                   "\"PART.INC\""},
        // Pass 2 reads the included file again with a listing, and replays
        // pass 1's record without one: both name the file as found.
        ErrorPlace{"InIncludedFileWithListing", {{"T.ASM", kInclude}, {"part.inc", "    NOP\r\n    LJMP NOWHERE\r\n"}},
                   {"/L", "T.ASM"}, 18, "part.inc", 2, "    LJMP NOWHERE", "T.ASM:3", "NOWHERE"},
        ErrorPlace{"InIncludedFileReplayed", {{"T.ASM", kInclude}, {"part.inc", "    NOP\r\n    LJMP NOWHERE\r\n"}},
                   {"/H", "T.ASM"}, 18, "part.inc", 2, "    LJMP NOWHERE", "T.ASM:3", "NOWHERE"},
        ErrorPlace{"MissingEnd", {{"T.ASM", "CPU 8051.DEF\r\n    NOP\r\n"}}, {"T.ASM"}, 13, "T.ASM", 3, "    NOP", "",
                   "END, wciety"},
        ErrorPlace{"NoArguments", {}, {}, 1, "", 0, "", "", ""}),
    [](const testing::TestParamInfo<ErrorPlace>& info) { return std::string(info.param.name); });

// A front end is given the warnings whatever the command line says; the
// run's outputs and console text stay those of a run without a front end.
TEST(FrontEnd, GetsWarningsThatChangeNothing) {
  // Builds a fresh host for each call, so the two runs share nothing but their input. The tuple
  // holds copies, which outlive the host, and its files include whatever the run wrote.
  auto run = [](DiagnosticSink* sink) {
    MemoryHost host;
    host.files["8051.DEF"] = kDefinitions;
    host.files["T.ASM"] = "CPU 8051.DEF\r\nNOP\r\n    SJMP 10H\r\n    END\r\n    NOP\r\n";
    host.arguments = {"/H", "/B", "T.ASM"};
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // lambda that returns a tuple.
    EXPECT_EQ(RunAssembler(host, sink), 0);
    return std::make_tuple(host.out, host.err, host.files);
  };
  Collected sink;
  // This comparison also fills the sink, so it has to come before the loop that reads it.
  EXPECT_EQ(run(&sink), run(nullptr));
  std::vector<std::pair<int, std::size_t>> found;
  for (const Diagnostic& warning : sink.all) {
    EXPECT_EQ(warning.severity, Severity::kWarning);
    found.emplace_back(warning.code, warning.line);
  }
  // Compared as a sequence, so a change in the order of reporting fails too. The outer parentheses
  // keep the macro from splitting the list at its commas.
  EXPECT_EQ(found, (std::vector<std::pair<int, std::size_t>>{{5, 2}, {6, 3}, {9, 5}}));
}

// Fills every field the two forms can show, so both tests check the same diagnostic.
Diagnostic IncludedWarning() {
  Diagnostic diagnostic;
  diagnostic.severity = Severity::kWarning;
  diagnostic.code = 2;
  diagnostic.file = "lib/part.inc";
  diagnostic.line = 7;
  diagnostic.text = "Tekst";
  diagnostic.sourceLine = "\tMOV A,#1 ; \"ORG\" \x8F";  // a TAB, quotes, a byte of a DOS code page
  diagnostic.detail = "szczegol";
  diagnostic.includedFrom = FileLine{"T.ASM", 3};
  return diagnostic;
}

TEST(OneLineForms, GnuNamesTheIncludeLineFirst) {
  // The source line is not part of this form; the detail follows the text in square brackets.
  EXPECT_EQ(GnuText(IncludedWarning()),
            "In file included from T.ASM:3:\nlib/part.inc:7: warning 2: Tekst [szczegol]\n");
  // With nothing else set, the severity must default to error, the program's name stands where the
  // file would, and no empty brackets are printed for the missing detail.
  Diagnostic plain;
  plain.code = 1;
  plain.text = "Nie podano zbioru wejsciowego !";
  EXPECT_EQ(GnuText(plain), "tevron: error 1: Nie podano zbioru wejsciowego !\n");
}

// One object on one line, every field readable by a JSON parser, a byte
// that is no UTF-8 replaced rather than ending the report.
TEST(OneLineForms, JsonIsOneObjectPerLine) {
  std::string text = JsonText(IncludedWarning());
  // The first newline is the last character, so none stands inside the object and a reader can
  // split the stream by lines.
  ASSERT_EQ(text.find('\n'), text.size() - 1);
  nlohmann::json object = nlohmann::json::parse(text);
  EXPECT_EQ(object["file"], "lib/part.inc");
  EXPECT_EQ(object["line"], 7);
  EXPECT_EQ(object["severity"], "warning");
  EXPECT_EQ(object["code"], 2);
  EXPECT_EQ(object["text"], "Tekst");
  // The TAB and the quotes come back unchanged after parsing, while the single byte 8F has become
  // EF BF BD, the UTF-8 form of the replacement character U+FFFD.
  EXPECT_EQ(object["source_line"], "\tMOV A,#1 ; \"ORG\" \xEF\xBF\xBD");
  EXPECT_EQ(object["detail"], "szczegol");
  EXPECT_EQ(object["included_from"], (nlohmann::json{{"file", "T.ASM"}, {"line", 3}}));
  // Without an including file the key is left out altogether; a null value would still count as
  // contained.
  EXPECT_FALSE(nlohmann::json::parse(JsonText(Diagnostic{})).contains("included_from"));
}

TEST(Hints, OperandsWrittenAsOtherAssemblersWriteThem) {
  SymbolTables symbols;
  // The one name known here, which separates two rows: P1.0 finds P1_0 and is told that very name,
  // while P3.1 finds nothing and gets P1_0 just as an example.
  symbols.equs.Append(NameKey::Cut("P1_0"), 0x90);
  // Each hint is a part of the expected text. 0XFF must become 0FFH with a leading zero, as a
  // number has to start with a digit, while 0X1F needs none.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0X1F", "1FH"},     {"0XFF", "0FFH"},         {"LABEL+1", "wyrazenia"}, {"TAB-2", "wyrazenia"},
      {"P1.0", "P1_0 (nazwa z pliku"}, {"P3.1", "np. P1_0"}, {"HIGH(X)", "HIGH i LOW"}, {"LOW X", "HIGH i LOW"},
      {"$", "TU: SJMP TU"}, {"#0X10", "10H"},
  };
  for (const auto& [operand, hint] : cases) {
    EXPECT_NE(OperandHint(operand, &symbols).find(hint), std::string::npos) << operand;
  }
  // Near misses that must stay without a hint: a leading minus is a sign and no expression, unlike
  // the one in TAB-2, and an underscore before a digit is an ordinary part of a name.
  for (const char* name : {"LOOP", "-5", "P1_0", "COUNT_1"}) EXPECT_EQ(OperandHint(name, &symbols), "") << name;
}

TEST(Numbers, ReadOtherwiseThanTheyLook) {
  // The space after a value keeps a longer number from matching. The last row has 18 binary
  // digits; dropping the first two leaves 1110000000000001, which is 57344 + 1 = 57345.
  const std::vector<std::pair<std::string, std::string>> surprising = {
      {"$1B", "dwojkowe 1 "},
      {"$FB", "0FBH"},
      {"12B", "dziesietne 12 "},
      {"-10B", "dziesietne -10 "},
      {"111110000000000001B", "16 ostatnich, wartosc 57345"},
  };
  for (const auto& [text, detail] : surprising) {
    EXPECT_NE(NumberReadOtherwise(text).find(detail), std::string::npos) << text;
  }
  // These read as they look: the long binary number loses just leading zeros, 1BH is hexadecimal
  // by its H, and the last three are a quoted character and two names that merely end in B.
  for (const char* plain : {"1010B", "0000000000000000001B", "0FFH", "1BH", "$1F", "12", "'B'", "LOOPB", "B"}) {
    EXPECT_EQ(NumberReadOtherwise(plain), "") << plain;
  }
}

}  // namespace
}  // namespace tevron
