// EQU values and ORG operands resolve their text by the same steps: a
// character constant (EQU only), the first H anywhere, the first B
// anywhere, decimal, and last an EQU name, each step on the text as the
// steps before left it. One table holds both readings of every text, so a
// change to one reading that the other does not share shows as a row.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "symbols/equ.h"
#include "symbols/org.h"

namespace tevron {
namespace {

// A resolved value and an error number are kept apart, so that 19 the
// value never passes for error 19.
struct Outcome {
  bool isError = false;
  int number = 0;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Value(int value) { return {false, value}; }
Outcome Error(ErrorCode code) { return {true, static_cast<int>(code)}; }

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << (outcome.isError ? "error " : "value ") << outcome.number;
}

// Names that only a step's leftover text can reach: "$XY" is what the H
// step leaves of XHY, "XY" what the B step leaves of XBY.
SymbolTable ConstantsBeforeTheLine() {
  SymbolTable equs(ErrorCode::kTooManyEqus);
  equs.Append(NameKey::Cut("FIVE"), 5);
  equs.Append(NameKey::Cut("$XY"), 7);
  equs.Append(NameKey::Cut("XY"), 8);
  equs.Append(NameKey::Cut("$XZ"), 9);
  equs.Append(NameKey::Cut("B"), 0xF0);
  equs.Append(NameKey::Cut("'C'"), 4);
  equs.Append(NameKey::Cut("ALPHA"), 1);
  equs.Append(NameKey::Cut("BASE"), 2);
  return equs;
}

Outcome EquValue(const std::string& line) {
  SymbolTable equs = ConstantsBeforeTheLine();
  try {
    ParseEquDeclaration(line, equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel);
  } catch (const FatalError& error) {
    return Error(error.code());
  }
  return Value(equs.EntryNumbered(equs.Count()).value);
}

Outcome OrgAddress(const std::string& line) {
  const SymbolTable equs = ConstantsBeforeTheLine();
  try {
    return Value(ParseOrgOperand(line, equs));
  } catch (const FatalError& error) {
    return Error(error.code());
  }
}

struct ValueCase {
  const char* text;  // at most 10 characters and no blank, so both lines keep it whole
  Outcome equ;
  Outcome org;
};

const ErrorCode kEquSyntax = ErrorCode::kBadEqu;
const ErrorCode kBadOrg = ErrorCode::kBadOrg;
const ErrorCode kRange = ErrorCode::kOutOfRange;

TEST(EquAndOrgValues, EveryStepInBothReadings) {
  const ValueCase cases[] = {
      // Character constant: EQU only, one character, before the H and B steps.
      {"'A'", Value(65), Error(kBadOrg)},
      {"'a'", Value(97), Error(kBadOrg)},
      {"'''", Value(39), Error(kBadOrg)},
      {"'H'", Value(72), Error(kBadOrg)},
      {"'\x80'", Value(128), Error(kBadOrg)},
      {"'C'", Value(67), Value(4)},  // ORG looks the text up as a name
      {"''", Error(kEquSyntax), Error(kBadOrg)},
      {"'AB'", Error(kEquSyntax), Error(kBadOrg)},  // the B step leaves 'A', a name
      // Hexadecimal: the first H, wherever it stands.
      {"0F0H", Value(240), Value(240)},
      {"H10", Value(16), Value(16)},
      {"1H0", Value(16), Value(16)},
      {"0BH", Value(11), Value(11)},
      {"1BH", Value(27), Value(27)},
      {"FFFFH", Value(65535), Value(65535)},
      {"10000H", Value(0), Error(kRange)},
      {"FFFFFFFFH", Value(65535), Value(65535)},  // -1: the range test looks upward only
      {"80000000H", Value(0), Value(0)},
      {"100000000H", Error(kEquSyntax), Error(kBadOrg)},
      {"-1H", Error(kEquSyntax), Error(kBadOrg)},  // the "$" stands before the sign
      {"H", Error(kEquSyntax), Error(kBadOrg)},
      {"HH", Error(kEquSyntax), Error(kBadOrg)},
      // Binary: the first B, wherever it stands; never above 65535.
      {"1010B", Value(10), Value(10)},
      {"B1010", Value(10), Value(10)},
      {"10B10", Value(10), Value(10)},
      {"111111111B", Value(511), Value(511)},
      {"B", Value(0), Value(0)},  // no digits left: 0
      {"12B", Value(12), Value(12)},  // the digit 2 fails, decimal reads 12
      // Decimal, on the text as the H and B steps left it.
      {"256", Value(256), Value(256)},
      {"+5", Value(5), Value(5)},
      {"-1", Value(65535), Value(65535)},
      {"-32768", Value(32768), Value(32768)},
      {"65535", Value(65535), Value(65535)},
      {"65536", Value(0), Error(kRange)},
      {"70000", Value(4464), Error(kRange)},
      {"2147483647", Value(65535), Error(kRange)},
      {"2147483648", Error(kEquSyntax), Error(kBadOrg)},
      {"$10", Value(16), Value(16)},
      // Nine significant hex digits fail the H step; without the B the
      // decimal step reads the "$" text that is left as hexadecimal.
      {"B0000FFFFH", Value(65535), Value(65535)},
      {"B0001FFFFH", Value(65535), Error(kRange)},
      // An EQU name, as the steps before left the text.
      {"FIVE", Value(5), Value(5)},
      {"XHY", Value(7), Value(7)},
      {"XBY", Value(8), Value(8)},
      {"XHBZ", Value(9), Value(9)},
      {"XZH", Value(9), Value(9)},  // an H last after no hex digits leaves "$XZ"
      {"BB", Value(0xF0), Value(0xF0)},
      {"ALPHA", Error(kEquSyntax), Error(kBadOrg)},
      {"BASE", Error(kEquSyntax), Error(kBadOrg)},
      {"UNKNOWN", Error(kEquSyntax), Error(kBadOrg)},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(EquValue("X EQU " + std::string(c.text)), c.equ) << "EQU " << c.text;
    EXPECT_EQ(OrgAddress(" ORG " + std::string(c.text)), c.org) << "ORG " << c.text;
  }
}

TEST(EquAndOrgValues, AnEmptyTextNamesTheEntryWithTheEmptyName) {
  EXPECT_EQ(EquValue("X EQU "), Error(kEquSyntax));
  EXPECT_EQ(OrgAddress(" ORG "), Error(kBadOrg));
  SymbolTable equs = ConstantsBeforeTheLine();
  equs.Append(NameKey::Cut(""), 3);
  ParseEquDeclaration("X EQU ", equs, kEquSyntax, ErrorCode::kDuplicateLabel);
  EXPECT_EQ(equs.EntryNumbered(equs.Count()).value, 3);
  EXPECT_EQ(ParseOrgOperand(" ORG ", equs), 3);
}

struct OperandCase {
  const char* line;
  Outcome address;
};

// What ORG takes as its operand: every non-blank character behind the first
// letters ORG, cut to 17, then cut at a semicolon.
TEST(EquAndOrgValues, TheOrgOperandIsCutBeforeItsStepsAreTried) {
  const OperandCase cases[] = {
      {" ORG 1 00H", Value(256)},
      {" ORG 100H ; START", Value(256)},
      {" ORG 100H;START", Value(256)},
      {" ORG 0000000000000001000H", Value(10)},  // the H is cut off
      {" ORG 0000000000000000001;", Value(0)},   // so is the semicolon
      {" ORG '5'", Error(kBadOrg)},              // quotes stay in the operand
      {"L: ORG 5", Value(5)},
      {"ORGAN: ORG 5", Error(kBadOrg)},  // the letters ORG of the label start the operand
      {"", Error(kBadOrg)},
  };
  for (const OperandCase& c : cases) {
    EXPECT_EQ(OrgAddress(c.line), c.address) << c.line;
  }
}

}  // namespace
}  // namespace tevron
