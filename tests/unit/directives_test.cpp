/*
 * Runs DB, DW and DD statements, EQU declarations and ORG operands through their encoders and
 * parsers and compares what comes out with strings. Table rows pass through Outcome, which turns a
 * FatalError into "error" and its number, so that one column can hold good results and failures
 * alike. An EQU line adds its entry to the same table it looks names up in, so within a test the
 * order of declarations counts.
 */
#include <gtest/gtest.h>

#include "common/hex.h"
#include "encoder/data_directives.h"
#include "symbols/equ.h"
#include "symbols/org.h"
#include "test_support.h"

namespace tevron {
namespace {

struct Case {
  const char* text;
  const char* result;  // hex digits or a value, or "error" and the error's number
};

// Catches FatalError and nothing else; an error code with the value 19 becomes "error 19".
std::string Outcome(const std::function<std::string()>& action) {
  try {
    return action();
  } catch (const FatalError& error) {
    return "error " + std::to_string(static_cast<int>(error.code()));
  }
}

// The bytes as digit pairs; a DD item's pair that is no hexadecimal number
// shows as "??".
std::string DigitsOf(const Code& code) {
  std::string digits;
  for (std::uint8_t byte : code.Bytes()) digits += Hex2(byte);
  return code.HasBadDigits() ? digits + "??" : digits;
}

TEST(DataDirectives, ItemRulesAndRanges) {
  // ACC fits a byte and BIG does not, so DB BIG is out of range while DW BIG gives 1234. X is a
  // label: its value 5 would fit, yet DB X and DW X fail, since these items may name constants but
  // not labels.
  SymbolTables symbols;
  symbols.equs.Append(NameKey::Cut("ACC"), 0xE0);
  symbols.equs.Append(NameKey::Cut("BIG"), 0x1234);
  symbols.labels.Append(NameKey::Cut("X"), 5);
  // Negative items keep their low bits: -255 is FF01H in sixteen bits, so DB stores 01. DW and DD
  // put the high byte first. For a hexadecimal DD item the digits are counted, not the value:
  // 000000001H has nine and is error 19 though it equals 1.
  const Case cases[] = {
      {"DB 1,2,3", "010203"}, {"DB 'AB',0", "414200"}, {"DB 'a,b'", "612C62"}, {"DB -1", "FF"},
      {"DB 256", "error 19"},       {"DB 'IT''S'", "error 16"},    {"DB 1, 2", "0102"},    {"DB 1 ,2", "error 18"},
      {"DB X", "error 18"},         {"DB ACC", "E0"},        {"DB BIG", "error 19"},       {"DB 1,'", "error 16"},
      {"DB ''", "error 16"},        {"DB 1,,2", "error 18"},       {"DB 1,", "error 18"},        {"DB", "error 16"},
      {"DB ';'", "3B"},       {"DB -255", "01"},
      {"DW 1234H", "1234"},   {"DW 5", "0005"},        {"DW -1", "FFFF"},      {"DW 65536", "error 19"},
      {"DW 'AB'", "4142"},    {"DW 1, 2", "00010002"}, {"DW 1, 10H", "error 18"},    {"DW 1, 101B", "00010065"},
      {"DW BIG", "1234"},     {"DW X", "error 18"},
      {"DD 12345678H", "12345678"}, {"DD 1AH", "0000001A"}, {"DD 1A", "error 16"},   {"DD 123456789H", "error 19"},
      {"DD 00000001H", "00000001"}, {"DD 000000001H", "error 19"}, {"DD 5", "00000005"}, {"DD 4294967296", "error 19"},
      {"DD 3000000000", "error 16"}, {"DD 2147483647", "7FFFFFFF"}, {"DD 1, 2", "error 16"}, {"DD H", "00000000"},
      {"DD 1H2H", "00000100??"},   {"DD 'A'", "error 16"},       {"DD -1", "error 16"},        {"DD 1,,2", "error 16"},
      {"DD 00000000000000000004294967295", "error 16"},
  };
  for (const Case& c : cases) {
    std::string statement = c.text;
    std::string result = Outcome([&] {
      Code code;
      if (statement.rfind("DB", 0) == 0) {
        EncodeDb(statement, symbols, code);
      } else if (statement.rfind("DW", 0) == 0) {
        EncodeDw(statement, symbols, code);
      } else {
        EncodeDd(statement, code);
      }
      return DigitsOf(code);
    });
    EXPECT_EQ(result, c.result) << c.text;
  }
}

TEST(DataDirectives, MoreThan127BytesIsAnErrorNotATruncation) {
  SymbolTables symbols;
  Code code;
  EncodeDb("DB '" + std::string(127, 'x') + "'", symbols, code);
  EXPECT_EQ(code.Size(), 127u);
  EXPECT_EQ(ErrorOf([&] { EncodeDb("DB '" + std::string(128, 'x') + "'", symbols, code); }), 19);
  EXPECT_EQ(ErrorOf([&] { EncodeDb("DB '" + std::string(251, 'x') + "'", symbols, code); }), 19)
      << "the longest string a line can hold";
  EXPECT_EQ(ErrorOf([&] { EncodeDd("DD " + std::string("1,") + std::string(62, '1') + ",1", code); }), 19);
}

// Reads the result back from the last entry, whose number is Count() because entries are numbered
// from 1. The bool that ParseEquDeclaration returns is dropped, so the line must be a declaration.
std::string Declare(SymbolTable& equs, const std::string& line) {
  return Outcome([&] {
    ParseEquDeclaration(line, equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel);
    return std::to_string(equs.EntryNumbered(equs.Count()).value) + " " + std::string(equs.EntryNumbered(equs.Count()).Name());
  });
}

TEST(EquDeclaration, ValueFormsAndNames) {
  // Names and values are cut to ten characters: 0000000100H loses its H and reads as decimal 100.
  // Values wrap at sixteen bits, so 70000 gives 70000 - 65536 = 4464. FREQUENCY holds the letters
  // EQU itself, and its line is refused.
  const Case cases[] = {
      {"COUNT EQU 10", "10 COUNT"},          {"COUNT: EQU 10", "10 COUNT"},   {"MASK EQU 0F0H", "240 MASK"},
      {"BITS EQU 1010B", "10 BITS"},         {"CH EQU 'A'", "65 CH"},         {"N EQU 10 ITEMS IN TABLE", "10 N"},
      {"FREQUENCY EQU 5", "error 10"},             {"LONGNAME123 EQU 1", "1 LONGNAME12"}, {"X EQU 0000000100H", "100 X"},
      {"X EQU 12B", "12 X"},                 {"X EQU H10", "16 X"},           {"X EQU 1H0", "16 X"},
      {"X EQU 70000", "4464 X"},             {"X EQU -1", "65535 X"},         {"X EQU ABC", "error 10"},
      {"X EQU", "error 10"},                       {"EQU 5", "error 10"},                 {"X EQU B", "0 X"},
      // The first ":" goes from the name's first ten characters only.
      {"A:B: EQU 2", "2 AB:"},               {"ABCDEFGHIJ: EQU 3", "3 ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    // A new table for each row, as many rows declare X again and would otherwise end in error 11.
    SymbolTable equs(ErrorCode::kTooManyEqus);
    EXPECT_EQ(Declare(equs, c.text), c.result) << c.text;
  }
}

TEST(EquDeclaration, NamesEarlierConstantsAndRefusesDuplicates) {
  // The lines build on one another: FIVE must stand before ALIAS can name it, and the entry with
  // the empty name, made by " X EQU 7", is what " Y EQU 8" collides with and what "Z EQU " reads.
  SymbolTable equs(ErrorCode::kTooManyEqus);
  EXPECT_EQ(Declare(equs, "FIVE EQU 5"), "5 FIVE");
  EXPECT_EQ(Declare(equs, "ALIAS EQU FIVE"), "5 ALIAS");
  EXPECT_EQ(Declare(equs, "Y EQU LATER"), "error 10");
  EXPECT_EQ(Declare(equs, "FIVE EQU 6"), "error 11");
  EXPECT_EQ(Declare(equs, " X EQU 7"), "7 ") << "a blank first column gives an empty name";
  EXPECT_EQ(Declare(equs, " Y EQU 8"), "error 11");
  EXPECT_EQ(Declare(equs, "Z EQU "), "7 Z") << "an empty value names the empty-named entry";
  EXPECT_FALSE(ParseEquDeclaration("NO DECLARATION", equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel));
}

TEST(EquDeclaration, TheTableHolds5000Entries) {
  SymbolTable equs(ErrorCode::kTooManyEqus);
  for (int i = 0; i < 5000; ++i) {
    // Appended to "N" rather than inserted behind it: GCC 12's Release build
    // warns (-Wrestrict) about the copy that `"N" + std::string` inlines.
    std::string name = "N";
    equs.Append(NameKey::Cut(name.append(std::to_string(i))), 1);
  }
  // N7 exists, so the value resolves and the full table is what stops the line.
  EXPECT_EQ(Declare(equs, "LAST EQU N7"), "error 25");
  EXPECT_EQ(Declare(equs, "N7 EQU 1"), "error 11") << "the duplicate test comes first";
}

TEST(OrgOperand, NumberFormsNamesAndRanges) {
  SymbolTable equs(ErrorCode::kTooManyEqus);
  equs.Append(NameKey::Cut("LOC"), 0x1234);
  equs.Append(NameKey::Cut("ALPHA"), 1);
  equs.Append(NameKey::Cut("BASE"), 2);
  // ALPHA and BASE are declared but fail, because the H and the B in them are taken as number
  // marks before the name is looked up. Unlike an EQU value, 65536 is refused here instead of
  // wrapping to 0.
  const Case cases[] = {
      {" ORG 100H", "256"},        {" ORG 256", "256"},           {" ORG 100000000B", "256"},
      {" ORG 1 00H", "256"},       {" ORG 100H ; START", "256"},  {" ORG 100H;START", "256"},
      {" ORG 0FFFFH", "65535"},    {" ORG 65535", "65535"},       {" ORG 10000H", "error 19"},
      {" ORG 65536", "error 19"},        {" ORG -1", "65535"},          {" ORG 0000000000000001000H", "10"},
      {" ORG H100", "256"},        {" ORG LOC", "4660"},          {" ORG ALPHA", "error 14"},
      {" ORG BASE", "error 14"},         {" ORG START", "error 14"},          {" ORG ", "error 14"},
      {"L: ORG 5", "5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome([&] { return std::to_string(ParseOrgOperand(c.text, equs)); }), c.result) << c.text;
  }
}

}  // namespace
}  // namespace tevron
