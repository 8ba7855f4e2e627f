/*
 * Checks how single 8051 statements become bytes in both passes of the assembler. Each text is
 * wrapped in a Statement and handed to EncodeStatement with symbol tables, a pass flag and a
 * location; the resulting Code is compared as digit pairs, or the error by its number. In pass 1 a
 * code address not yet known leaves a placeholder, and several tests hold that result against pass
 * 2: the size must agree, and settling the open field must give what a new encoding gives.
 */
#include "encoder/encoder.h"

#include <gtest/gtest.h>

#include "common/hex.h"
#include "test_support.h"

namespace tevron {
namespace {

// The bytes as digit pairs, a placeholder as "--".
std::string DigitsOf(const Code& code) {
  std::string digits;
  // Each byte yields two characters, open or not, so the string is twice as long as the code; the
  // opcode test at the end relies on that.
  for (std::size_t k = 0; k < code.Size(); ++k) digits += code.IsPlaceholder(k) ? "--" : Hex2(code.Bytes()[k]);
  return digits;
}

// A statement as the encoder is given one: with room behind it to read
// whole blocks of sixteen.
class Statement {
 public:
  // size_ is the length of the bare text, without the kReadBehind zero characters, so the view
  // ends where the statement does while the memory behind it can still be read.
  Statement(std::string_view text) : text_(std::string(text) + std::string(kReadBehind, '\0')), size_(text.size()) {}
  // The view points into text_ and dies with the object. A temporary Statement in a call lives
  // until the call has returned, which is long enough for EncodeStatement, but nothing may keep
  // the view after that.
  operator std::string_view() const { return {text_.data(), size_}; }

 private:
  std::string text_;
  std::size_t size_;
};

// GoogleTest makes a new fixture object for each test, so symbols starts empty and a constant such
// as K exists only in the tests that append it.
class EncoderTest : public testing::Test {
 protected:
  // Defaults to pass 2 at address 0, where an unknown name is an error and not a placeholder.
  std::string Encode(const std::string& statement, bool passTwo = true, std::int32_t location = 0) {
    Code code;
    EncodeStatement(Statement(statement), {symbols, passTwo, location}, code);
    return DigitsOf(code);
  }
  std::optional<int> Error(const std::string& statement, bool passTwo = true, std::int32_t location = 0) {
    return ErrorOf([&] { Encode(statement, passTwo, location); });
  }

  SymbolTables symbols;
};

struct Good {
  const char* statement;
  const char* code;
};

struct Bad {
  const char* statement;
  int error;
};

TEST_F(EncoderTest, ArithmeticLogicAndBitForms) {
  // The name begins with C like the carry operand; ANL CCON,#0FH must still take it as the direct
  // address CCH and give 53CC0F.
  symbols.equs.Append(NameKey::Cut("CCON"), 0xCC);
  // A register form adds the register number to its base opcode: ADD A,Rn starts at 28H, so R7
  // gives 2F. Negative bytes wrap, -5 being 256 - 5 = 251 = FB. The slash selects another opcode:
  // ANL C,20H is 82, ANL C,/20H is B0.
  const Good cases[] = {
      {"ADD A,R7", "2F"},        {"ADDC A,@R1", "37"},      {"SUBB A,#1", "9401"},     {"ADD A,30H", "2530"},
      {"ANL A,#-5", "54FB"},     {"ORL A,#'Z'", "445A"},    {"ANL 30H,#-5", "5330FB"}, {"XRL 30H,A", "6230"},
      {"ORL 30H,#1", "433001"},  {"ANL C,/20H", "B020"},    {"ORL C,20H", "7220"},     {"ORL C,/20H", "A020"},
      {"ANL C,20H", "8220"},     {"ANL CCON,#0FH", "53CC0F"}, {"XRL A,R0", "68"},      {"ORL A,@R0", "46"},
      {"INC DPTR", "A3"},        {"INC R7", "0F"},          {"DEC @R1", "17"},         {"INC 0FFH", "05FF"},
      {"INC -1", "05FF"},        {"INC A", "04"},           {"DEC A", "14"},           {"DEC 30H", "1530"},
      {"CLR A", "E4"},           {"CLR C", "C3"},           {"CLR 20H", "C220"},       {"CPL C", "B3"},
      {"CPL A", "F4"},           {"CPL 7", "B207"},         {"SETB C", "D3"},          {"SETB 20H", "D220"},
      {"DA A", "D4"},            {"MUL AB", "A4"},          {"DIV AB", "84"},          {"RL A", "23"},
      {"RLC A", "33"},           {"RR A", "03"},            {"RRC A", "13"},           {"SWAP A", "C4"},
  };
  for (const Good& c : cases) EXPECT_EQ(Encode(c.statement), c.code) << c.statement;
}

TEST_F(EncoderTest, ArithmeticLogicAndBitErrors) {
  // One operand too many gives 17 (MUL A,B), a missing one 20 (ADD A). A value that does not fit a
  // byte address gives 19, as 100H does in INC. SUBB A,R9 ends in 18, the error of an unknown
  // name, because R9 is no register.
  const Bad cases[] = {
      {"ADD B,#1", 16},   {"ADD A,@R2", 16},  {"ADD A,@R00", 16}, {"ANL A,@X1", 16},  {"SUBB A,R9", 18},
      {"XRL C,20H", 16},  {"XRL C,/20H", 16}, {"ANL C,#1", 18},   {"ANL 30H,R1", 16}, {"ORL 30H,@R0", 16},
      {"XRL 30H,30H", 16}, {"ANL @R0,#2", 16}, {"ANL /1,#2", 16}, {"ANL #1,A", 18},   {"DEC DPTR", 16},
      {"INC 100H", 19},   {"INC @R2", 18},    {"CLR @R0", 18},    {"DA B", 16},       {"MUL A", 16},
      {"DIV A", 16},      {"RL B", 16},       {"MUL A,B", 17},    {"SETB A", 18},     {"ADD A", 20},
  };
  for (const Bad& c : cases) EXPECT_EQ(Error(c.statement), c.error) << c.statement;
}

TEST_F(EncoderTest, DataTransferForms) {
  symbols.equs.Append(NameKey::Cut("ACC"), 0xE0);
  symbols.equs.Append(NameKey::Cut("B"), 0xF0);
  // MOV from one direct address to another stores the source first, so MOV 30H,41H is 85 41 30,
  // while MOV 30H,#5 keeps the order of the text. DPTR keeps the low sixteen bits of 12345H. -129
  // becomes 256 - 129 = 127 = 7F. Blanks vanish from # 1 0, but a quoted blank or comma is data,
  // and one comma at the end is tolerated.
  const Good cases[] = {
      {"MOV 30H,41H", "854130"}, {"MOV ACC,B", "85F0E0"},   {"MOV B,A", "F5F0"},       {"MOV A,B", "E5F0"},
      {"MOV 2FH,C", "922F"},     {"MOV C,2FH", "A22F"},     {"MOV 30H,@R0", "8630"},   {"MOV A,@R1", "E7"},
      {"MOV @R1,#'A'", "7741"},  {"MOV @R0,30H", "A630"},   {"MOV @R0,A", "F6"},       {"MOV R7,#0", "7F00"},
      {"MOV R7,30H", "AF30"},    {"MOV 30H,R1", "8930"},    {"MOV R2,A", "FA"},        {"MOV A,R3", "EB"},
      {"MOV 30H,#5", "753005"},  {"MOV DPTR,#1234H", "901234"}, {"MOV DPTR,#'AB'", "904142"},
      {"MOV DPTR,#12345H", "902345"}, {"MOV DPTR,#-1", "90FFFF"}, {"MOV A,#-1", "74FF"}, {"MOV A,#-129", "747F"},
      {"MOV A,#255", "74FF"},    {"MOV A , # 1 0", "740A"}, {"MOV A,#' '", "7420"},    {"MOV A,#','", "742C"},
      {"MOV A,#'a'", "7461"},    {"MOV A,#1,", "7401"},     {"MOVX @R1,A", "F3"},      {"MOVX A,@R1", "E3"},
      {"MOVX @DPTR,A", "F0"},    {"MOVX A,@DPTR", "E0"},    {"MOVC A,@A+PC", "83"},    {"MOVC A,@A+DPTR", "93"},
      {"XCH A,R3", "CB"},        {"XCH A,@R1", "C7"},       {"XCH A,30H", "C530"},     {"XCHD A,@R1", "D7"},
      {"PUSH ACC", "C0E0"},      {"POP 0", "D000"},         {"NOP", "00"},             {"NOP ,", "00"},
  };
  for (const Good& c : cases) EXPECT_EQ(Encode(c.statement), c.code) << c.statement;
}

TEST_F(EncoderTest, DataTransferErrors) {
  // Immediate bytes are held to a range where DPTR is not: 255 passes in the table above, 256
  // gives 19. In MOV UNDEF,@R2 both operands are bad and the unknown name decides: 18, against 16
  // for MOV 30H,@R2. K is not declared in this test, so #K fails.
  const Bad cases[] = {
      {"MOV C,A", 18},      {"MOV A,C", 18},      {"MOV 30H,@R2", 16},   {"MOV 30H,@RX", 16},  {"MOV 30H,@R", 16},
      {"MOV UNDEF,@R2", 18}, {"MOV A,@R2", 16},   {"MOV A,@X0", 18},     {"MOV A,@", 18},      {"MOV A,R8", 18},
      {"MOV @R0,@R1", 18},  {"MOV R0,R1", 18},    {"MOV DPTR,1234H", 16}, {"MOV DPTR,A", 16},  {"MOV @R2,A", 18},
      {"MOVX @R0,B", 16},   {"MOVX A,30H", 16},   {"MOVX @DPTR,B", 16},  {"MOVX @R2,A", 16},   {"MOVC A,@DPTR", 16},
      {"MOVC B,@A+DPTR", 16}, {"XCH A,#1", 18},   {"XCHD A,R0", 16},     {"XCHD A,B", 16},     {"PUSH #1", 18},
      {"NOP A", 17},        {"MOV A,", 20},       {"MOV A,#256", 19},    {"MOV A,#'AB'", 19},  {"NOP ,,", 16},
      {"MOV A,#K", 18},     {"XCH B,A", 16},
  };
  for (const Bad& c : cases) EXPECT_EQ(Error(c.statement), c.error) << c.statement;
}

TEST_F(EncoderTest, BranchFormsWithNumbersAndConstants) {
  symbols.equs.Append(NameKey::Cut("K"), 0x22);
  // AJMP and ACALL carry address bits 8 to 10 in the top three bits of the opcode: 123H has 1
  // there, so AJMP is 01H + 20H = 21, followed by 23. A plain number in a relative jump is the
  // distance byte itself, not a target: SJMP 0FEH and SJMP -2 both give 80FE, and 1234H is cut to
  // 34.
  const Good cases[] = {
      {"AJMP 123H", "2123"},     {"ACALL 123H", "3123"},    {"ACALL 7FFH", "F1FF"},    {"AJMP 7FFH", "E1FF"},
      {"AJMP K", "0122"},        {"ACALL -1", "11FF"},      {"LJMP 1234H", "021234"},  {"LCALL 0FFFFH", "12FFFF"},
      {"LJMP K", "020022"},      {"LJMP 12345H", "022345"}, {"JMP @A+DPTR", "73"},     {"JC 10H", "4010"},
      {"SJMP 0FEH", "80FE"},     {"SJMP -2", "80FE"},       {"SJMP 1234H", "8034"},    {"DJNZ R1,10H", "D910"},
      {"DJNZ 30H,10H", "D53010"}, {"CJNE A,#1,10H", "B40110"}, {"JB 20H,10H", "202010"}, {"JNB 7,0", "300700"},
      {"JBC 0,0", "100000"},     {"JNC 5", "5005"},         {"JZ 5", "6005"},          {"JNZ 5", "7005"},
      {"CJNE A,30H,1", "B53001"}, {"CJNE @R1,#2,3", "B70203"}, {"CJNE R7,#2,3", "BF0203"},
      {"CJNE A,#',',1", "B42C01"}, {"RET", "22"},           {"RETI", "32"},            {"RET ,", "22"},
      {"DJNZ R1,10H,", "D910"},
  };
  for (const Good& c : cases) EXPECT_EQ(Encode(c.statement), c.code) << c.statement;
}

TEST_F(EncoderTest, BranchErrors) {
  // The operand list is judged before the mnemonic: FOO A,B is an unknown instruction, 12, but FOO
  // A,,B gives 16 and FOO A,B,C,D gives 17. K is not declared here, so JC K and #K fail.
  const Bad cases[] = {
      {"AJMP 800H", 19},       {"AJMP", 16},           {"AJMP L,X", 16},      {"JMP L", 16},
      {"JMP @A+DPTR,X", 17},   {"CJNE @R0,1,L", 16},   {"CJNE R1,1,L", 16},   {"CJNE 30H,#1,L", 16},
      {"CJNE @R2,#1,L", 16},   {"CJNE R8,#1,L", 16},   {"CJNE A,#1", 20},     {"CJNE A,#1,L,X", 17},
      {"CJNE A,#K,L", 18},     {"RET X", 17},          {"CALL 5", 12},        {"SJMP $", 18},
      {"JC K", 18},            {"FOO", 12},            {"FOO A,B", 12},       {"FOO A,,B", 16},
      {"FOO A,B,C,D", 17},     {"NOP ,,", 16},
  };
  for (const Bad& c : cases) EXPECT_EQ(Error(c.statement), c.error) << c.statement;
  EXPECT_EQ(Error("CJNE A,#K,L", false), 18) << "a byte operand is never left open";
}

TEST_F(EncoderTest, UnknownCodeAddressesLeavePlaceholdersOfTheSameWidthInPassOne) {
  symbols.equs.Append(NameKey::Cut("K"), 0x22);
  // K is a constant, yet JC K stays open, because a relative jump looks for a label. In ACALL and
  // AJMP the opcode holds address bits too, so 11 and 01 are provisional although the placeholder
  // covers just the second byte.
  const Good cases[] = {
      {"LJMP X", "02----"},     {"LCALL X", "12----"},    {"MOV DPTR,#X", "90----"}, {"ACALL X", "11--"},
      {"AJMP X", "01--"},       {"SJMP X", "80--"},       {"CJNE R1,#1,X", "B901--"}, {"DJNZ 30H,X", "D530--"},
      {"JB 20H,X", "2020--"},   {"SJMP $", "80--"},       {"JC K", "40--"},           {"DJNZ R3,X", "DB--"},
  };
  for (const Good& c : cases) {
    EXPECT_EQ(Encode(c.statement, false), c.code) << c.statement;
    EXPECT_EQ(Error(c.statement, true), 18) << c.statement;
  }
}

// Labels get their addresses from the sizes of pass 1: every form that
// names a code address must have the same size whether its label is known
// or not, wherever it stands.
TEST(EncoderPasses, EveryFormWithACodeAddressHasTheSameSizeInBothPasses) {
  const char* statements[] = {
      "LJMP X",        "LCALL X",      "MOV DPTR,#X",  "AJMP X",        "ACALL X",       "SJMP X",
      "JC X",          "JNC X",        "JZ X",         "JNZ X",         "JB 20H,X",      "JNB 20H,X",
      "JBC 20H,X",     "DJNZ R0,X",    "DJNZ 30H,X",   "CJNE A,#1,X",   "CJNE A,30H,X",  "CJNE @R0,#1,X",
      "CJNE R7,#1,X",
  };
  for (std::int32_t location : {0x0000, 0x07F0, 0x1234}) {
    for (const char* statement : statements) {
      SymbolTables before;
      SymbolTables after;
      // Two bytes on from the statement, X is near enough for the relative jumps and stays in the
      // same 2K block for AJMP and ACALL, so no form fails in pass 2. At 07F0H the label is 07F2H,
      // still below 0800H.
      after.labels.Append(NameKey::Cut("X"), static_cast<std::uint16_t>(location + 2));
      Code passOne;
      Code passTwo;
      EncodeStatement(Statement(statement), {before, false, location}, passOne);
      EncodeStatement(Statement(statement), {after, true, location}, passTwo);
      EXPECT_EQ(passOne.Size(), passTwo.Size()) << statement << " at " << location;
      // Shows that the name really was open in pass 1; if not, equal sizes would prove nothing.
      EXPECT_TRUE(passOne.HasPlaceholders()) << statement;
      EXPECT_FALSE(passTwo.HasPlaceholders()) << statement;
    }
  }
}

// Pass 2 settles the one open field in pass 1's bytes instead of encoding
// the statement again: it must give the same bytes, or the same error, whatever pass 2 knows of the name and wherever the
// statement stands.
TEST(EncoderPasses, SettlingTheOpenFieldGivesWhatEncodingAgainGives) {
  // AJMP 100H and ACALL K have no unknown name but are open all the same, because their block
  // depends on the location. The long name is never declared, so both ways must fail alike on it.
  const char* statements[] = {
      "LJMP X",          "LCALL X",        "MOV DPTR,#X",     "AJMP X",           "ACALL X",
      "SJMP X",          "JC X",           "JNC X",           "JZ X",             "JNZ X",
      "JB 20H,X",        "JNB K,X",        "JBC 20H,X",       "DJNZ R0,X",        "DJNZ K,X",
      "CJNE A,#1,X",     "CJNE A,K,X",     "CJNE @R1,#K,X",   "CJNE R7,#'a',X",   "AJMP 100H",
      "ACALL K",         "LJMP XABCDEFGHIJKLMNOPQRS", "CJNE A , # 1 , X",
  };
  struct Later {
    const char* what;
    std::optional<std::uint16_t> label;  // X as a label of pass 1
    std::optional<std::uint16_t> equ;    // X as an EQU declared after the statement
  };
  // From 0100H the near label is in reach, while 3000H is outside both the relative range and the
  // 2K block. With a label and an EQU, LJMP takes the constant 0200H and SJMP the label 0104H, so
  // settling must follow the lookup rule of the instruction.
  const Later laters[] = {
      {"a label near", 0x0104, std::nullopt}, {"a label far off", 0x3000, std::nullopt},
      {"a label behind", 0x0000, std::nullopt}, {"an EQU", std::nullopt, 0x0123},
      {"a label and an EQU", 0x0104, 0x0200}, {"nothing", std::nullopt, std::nullopt},
  };
  // At 07FEH a two-byte jump is followed by 0800H, in the next block, and at FFFEH by 0000H after
  // the wrap.
  for (std::int32_t location : {0x0100, 0x07FE, 0xFFFE}) {
    for (const Later& later : laters) {
      for (const char* statement : statements) {
        // Pass 1 knows K alone, so a field that names X has to stay open; X is added to the tables
        // of pass 2 as the row says.
        SymbolTables passOneSymbols;
        passOneSymbols.equs.Append(NameKey::Cut("K"), 0x22);
        SymbolTables passTwoSymbols;
        passTwoSymbols.equs.Append(NameKey::Cut("K"), 0x22);
        if (later.equ) passTwoSymbols.equs.Append(NameKey::Cut("X"), *later.equ);
        if (later.label) passTwoSymbols.labels.Append(NameKey::Cut("X"), *later.label);
        Code passOne;
        OpenField open;
        // A number out of reach fails in pass 1 already.
        if (ErrorOf([&] { EncodeStatement(Statement(statement), {passOneSymbols, false, location}, passOne, &open); })) continue;
        ASSERT_FALSE(open.Empty()) << statement;
        EncodeContext passTwo{passTwoSymbols, true, location};
        Code again;
        Code settled;
        // One result comes from the text, the other from the bytes of pass 1 and the open field;
        // both get the same symbols, pass flag and location.
        auto encodeError = ErrorOf([&] { EncodeStatement(Statement(statement), passTwo, again); });
        auto settleError = ErrorOf([&] { SettleOpenField(open, passOne.Bytes(), passTwo, settled); });
        std::string where = std::string(statement) + " with " + later.what + " at " + std::to_string(location);
        EXPECT_EQ(settleError, encodeError) << where;
        if (!encodeError) {
          EXPECT_EQ(DigitsOf(settled), DigitsOf(again)) << where;
        }
      }
    }
  }
}

// Only an instruction that one field keeps from being final has an open
// field; the others are final, or a DD item that pass 2 cannot store.
TEST_F(EncoderTest, FinalBytesAndDataLeaveNoOpenField) {
  symbols.equs.Append(NameKey::Cut("K"), 0x22);
  for (const char* statement : {"MOV A,#K", "LJMP K", "SJMP 5", "DB 1,2", "DW K", "DD 1H2H", "CJNE A,#K,7"}) {
    Code code;
    OpenField open;
    EncodeStatement(Statement(statement), {symbols, false, 0x100}, code, &open);
    EXPECT_TRUE(open.Empty()) << statement;
  }
}

TEST_F(EncoderTest, RelativeDistancesCountFromTheNextInstruction) {
  struct Jump {
    const char* statement;
    std::uint16_t target;
    std::optional<const char*> code;  // nothing: out of reach
  };
  // With the statement at 0100H, two-byte jumps count from 0102H and three-byte ones from 0103H.
  // SJMP reaches 0181H (7F = +127) and back to 0082H (80 = -128); one address further either way
  // fails. CJNE to 0120H gives 0120H - 0103H = 1DH, and SJMP to 00F0H gives -12H = EE.
  const Jump cases[] = {
      {"SJMP L", 0x0102, "8000"},       {"SJMP L", 0x0100, "80FE"},       {"SJMP L", 0x0181, "807F"},
      {"SJMP L", 0x0182, std::nullopt}, {"SJMP L", 0x0082, "8080"},       {"SJMP L", 0x0081, std::nullopt},
      {"CJNE A,#1,L", 0x0182, "B4017F"}, {"CJNE A,#1,L", 0x0183, std::nullopt}, {"SJMP L", 0x0120, "801E"},
      {"JB 20H,L", 0x0120, "20201D"},   {"DJNZ R1,L", 0x0120, "D91E"},    {"DJNZ 30H,L", 0x0120, "D5301D"},
      {"CJNE R3,#5AH,L", 0x0120, "BB5A1D"}, {"SJMP L", 0x00F0, "80EE"},  {"CJNE A,30H,L", 0x00F0, "B530ED"},
      {"DJNZ R1,L", 0x0082, "D980"},    {"DJNZ R1,L", 0x0081, std::nullopt}, {"DJNZ R1,L", 0x0181, "D97F"},
      {"DJNZ R1,L", 0x0182, std::nullopt}, {"DJNZ 30H,L", 0x0083, "D53080"}, {"DJNZ 30H,L", 0x0082, std::nullopt},
      {"DJNZ 30H,L", 0x0182, "D5307F"}, {"DJNZ 30H,L", 0x0183, std::nullopt},
  };
  for (const Jump& c : cases) {
    // L moves from row to row, so each gets its own table instead of the fixture's symbols.
    SymbolTables local;
    local.labels.Append(NameKey::Cut("L"), c.target);
    auto encode = [&] {
      Code code;
      EncodeStatement(Statement(c.statement), {local, true, 0x100}, code);
      return DigitsOf(code);
    };
    if (c.code) {
      EXPECT_EQ(encode(), *c.code) << c.statement << " to " << c.target;
    } else {
      EXPECT_EQ(ErrorOf([&] { encode(); }), 19) << c.statement << " to " << c.target;
    }
  }
}

TEST_F(EncoderTest, RelativeJumpAtTheTopOfMemoryWrapsToZero) {
  symbols.labels.Append(NameKey::Cut("L"), 0);
  // FFFEH + 2 wraps to 0000H, which is L itself, so the distance is 0. Without the wrap the label
  // would seem 65536 bytes away.
  EXPECT_EQ(Encode("SJMP L", true, 0xFFFE), "8000");
}

TEST_F(EncoderTest, AbsoluteJumpsAboveTheFirstBlockStayInTheirOwnBlock) {
  // A block is 800H bytes, and AJMP at 0850H works in 0800H to 0FFFH. HERE at 0900H has address
  // bits 8 to 10 equal to 1, so the opcode is 21; NEXT is one byte past the block.
  symbols.labels.Append(NameKey::Cut("HERE"), 0x0900);
  symbols.labels.Append(NameKey::Cut("NEXT"), 0x1000);
  symbols.labels.Append(NameKey::Cut("LOW"), 0x0100);
  EXPECT_EQ(Encode("AJMP HERE", true, 0x0850), "2100");
  EXPECT_EQ(Encode("ACALL 0FFFH", true, 0x0850), "F1FF");
  EXPECT_EQ(Error("AJMP NEXT", true, 0x0850), 19);
  EXPECT_EQ(Error("AJMP LOW", true, 0x0850), 19) << "the chip would jump to 0900H";
  EXPECT_EQ(Error("AJMP -1", true, 0x0850), 19);
  // The following instruction decides the block: at 07FEH it is 0800H.
  EXPECT_EQ(Encode("AJMP 800H", true, 0x07FE), "0100");
  EXPECT_EQ(Error("AJMP 7FFH", true, 0x07FE), 19);
  EXPECT_EQ(Encode("AJMP 7FFH", true, 0x07FD), "E1FF");
  // At FFFEH the following address wraps to 0000H, in the first block.
  EXPECT_EQ(Encode("AJMP 123H", true, 0xFFFE), "2123");
  EXPECT_EQ(Encode("AJMP LATER", false, 0x0850), "01--") << "pass 1 still leaves the placeholder";
}

TEST_F(EncoderTest, ConstantsWinOverLabelsWhereBothAreTried) {
  symbols.equs.Append(NameKey::Cut("X"), 0x1234);
  symbols.labels.Append(NameKey::Cut("X"), 0x0042);
  EXPECT_EQ(Encode("LJMP X"), "021234");
  EXPECT_EQ(Encode("SJMP X", true, 0x40), "8000") << "relative targets consult labels only";
  // The constant 1234H is too big for a byte; the label's 42H would have fitted, so error 19 shows
  // that the label was not used.
  EXPECT_EQ(Error("MOV A,#X"), 19);
}

// Pass 2 takes final bytes from pass 1 as they are, so only bytes that
// cannot change may be final: a label may meet an EQU of its name further
// on, and a jump's bytes rest on where it stands.
TEST_F(EncoderTest, OnlyBytesThatPassTwoWouldFindAgainAreFinal) {
  symbols.equs.Append(NameKey::Cut("K"), 0x22);
  symbols.labels.Append(NameKey::Cut("L"), 0x0120);
  struct Case {
    const char* statement;
    bool final;
  };
  // LJMP K is final although K is a name: constants are tried before labels, so a label K declared
  // later changes nothing. LJMP L is not, since an EQU L could still win. SJMP 5 and DJNZ R1,0FEH
  // hold the distance itself and do not depend on the location, whereas AJMP 100H must be checked
  // against the block it stands in.
  const Case cases[] = {
      {"MOV A,#K", true},     {"MOV K,#1", true},     {"LJMP K", true},          {"MOV DPTR,#1234H", true},
      {"SJMP 5", true},       {"DJNZ R1,0FEH", true}, {"DB K,'ab',1", true},     {"DW K,1", true},
      {"DD 12345678H", true}, {"NOP", true},          {"LJMP L", false},         {"MOV DPTR,#L", false},
      {"SJMP L", false},      {"JB K,L", false},      {"CJNE A,#K,L", false},    {"AJMP 100H", false},
      {"ACALL K", false},     {"LCALL X", false},     {"DD 1H2H", false},
  };
  for (const Case& c : cases) {
    Code code;
    EncodeStatement(Statement(c.statement), {symbols, false, 0x100}, code);
    EXPECT_EQ(code.Final(), c.final) << c.statement;
  }
}

TEST_F(EncoderTest, LongOperandsAreCutBeforeTheyAreLookedUp) {
  symbols.labels.Append(NameKey::Cut("ABCDEFGHIJ"), 0x1234);
  EXPECT_EQ(Encode("LJMP ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "021234");
}

TEST_F(EncoderTest, EveryDefinedOpcodeIsReachable) {
  // The rows stand in order of opcode from 00 to FF without A5, so a moved row shifts what the
  // rows behind it are compared with. AJMP and ACALL appear once for each 100H step of the
  // address, since that part is in the opcode.
  const char* statements[] = {
      "NOP",           "AJMP 0",        "LJMP 0",       "RR A",          "INC A",        "INC 0",
      "INC @R0",       "INC @R1",       "INC R0",       "INC R1",        "INC R2",       "INC R3",
      "INC R4",        "INC R5",        "INC R6",       "INC R7",        "JBC 0,0",      "ACALL 0",
      "LCALL 0",       "RRC A",         "DEC A",        "DEC 0",         "DEC @R0",      "DEC @R1",
      "DEC R0",        "DEC R1",        "DEC R2",       "DEC R3",        "DEC R4",       "DEC R5",
      "DEC R6",        "DEC R7",        "JB 0,0",       "AJMP 100H",     "RET",          "RL A",
      "ADD A,#0",      "ADD A,0",       "ADD A,@R0",    "ADD A,@R1",     "ADD A,R0",     "ADD A,R1",
      "ADD A,R2",      "ADD A,R3",      "ADD A,R4",     "ADD A,R5",      "ADD A,R6",     "ADD A,R7",
      "JNB 0,0",       "ACALL 100H",    "RETI",         "RLC A",         "ADDC A,#0",    "ADDC A,0",
      "ADDC A,@R0",    "ADDC A,@R1",    "ADDC A,R0",    "ADDC A,R1",     "ADDC A,R2",    "ADDC A,R3",
      "ADDC A,R4",     "ADDC A,R5",     "ADDC A,R6",    "ADDC A,R7",     "JC 0",         "AJMP 200H",
      "ORL 0,A",       "ORL 0,#0",      "ORL A,#0",     "ORL A,0",       "ORL A,@R0",    "ORL A,@R1",
      "ORL A,R0",      "ORL A,R1",      "ORL A,R2",     "ORL A,R3",      "ORL A,R4",     "ORL A,R5",
      "ORL A,R6",      "ORL A,R7",      "JNC 0",        "ACALL 200H",    "ANL 0,A",      "ANL 0,#0",
      "ANL A,#0",      "ANL A,0",       "ANL A,@R0",    "ANL A,@R1",     "ANL A,R0",     "ANL A,R1",
      "ANL A,R2",      "ANL A,R3",      "ANL A,R4",     "ANL A,R5",      "ANL A,R6",     "ANL A,R7",
      "JZ 0",          "AJMP 300H",     "XRL 0,A",      "XRL 0,#0",      "XRL A,#0",     "XRL A,0",
      "XRL A,@R0",     "XRL A,@R1",     "XRL A,R0",     "XRL A,R1",      "XRL A,R2",     "XRL A,R3",
      "XRL A,R4",      "XRL A,R5",      "XRL A,R6",     "XRL A,R7",      "JNZ 0",        "ACALL 300H",
      "ORL C,0",       "JMP @A+DPTR",   "MOV A,#0",     "MOV 0,#0",      "MOV @R0,#0",   "MOV @R1,#0",
      "MOV R0,#0",     "MOV R1,#0",     "MOV R2,#0",    "MOV R3,#0",     "MOV R4,#0",    "MOV R5,#0",
      "MOV R6,#0",     "MOV R7,#0",     "SJMP 0",       "AJMP 400H",     "ANL C,0",      "MOVC A,@A+PC",
      "DIV AB",        "MOV 0,0",       "MOV 0,@R0",    "MOV 0,@R1",     "MOV 0,R0",     "MOV 0,R1",
      "MOV 0,R2",      "MOV 0,R3",      "MOV 0,R4",     "MOV 0,R5",      "MOV 0,R6",     "MOV 0,R7",
      "MOV DPTR,#0",   "ACALL 400H",    "MOV 0,C",      "MOVC A,@A+DPTR", "SUBB A,#0",   "SUBB A,0",
      "SUBB A,@R0",    "SUBB A,@R1",    "SUBB A,R0",    "SUBB A,R1",     "SUBB A,R2",    "SUBB A,R3",
      "SUBB A,R4",     "SUBB A,R5",     "SUBB A,R6",    "SUBB A,R7",     "ORL C,/0",     "AJMP 500H",
      "MOV C,0",       "INC DPTR",      "MUL AB",       "MOV @R0,0",     "MOV @R1,0",    "MOV R0,0",
      "MOV R1,0",      "MOV R2,0",      "MOV R3,0",     "MOV R4,0",      "MOV R5,0",     "MOV R6,0",
      "MOV R7,0",      "ANL C,/0",      "ACALL 500H",   "CPL 0",         "CPL C",        "CJNE A,#0,0",
      "CJNE A,0,0",    "CJNE @R0,#0,0", "CJNE @R1,#0,0", "CJNE R0,#0,0", "CJNE R1,#0,0", "CJNE R2,#0,0",
      "CJNE R3,#0,0",  "CJNE R4,#0,0",  "CJNE R5,#0,0", "CJNE R6,#0,0",  "CJNE R7,#0,0", "PUSH 0",
      "AJMP 600H",     "CLR 0",         "CLR C",        "SWAP A",        "XCH A,0",      "XCH A,@R0",
      "XCH A,@R1",     "XCH A,R0",      "XCH A,R1",     "XCH A,R2",      "XCH A,R3",     "XCH A,R4",
      "XCH A,R5",      "XCH A,R6",      "XCH A,R7",     "POP 0",         "ACALL 600H",   "SETB 0",
      "SETB C",        "DA A",          "DJNZ 0,0",     "XCHD A,@R0",    "XCHD A,@R1",   "DJNZ R0,0",
      "DJNZ R1,0",     "DJNZ R2,0",     "DJNZ R3,0",    "DJNZ R4,0",     "DJNZ R5,0",    "DJNZ R6,0",
      "DJNZ R7,0",     "MOVX A,@DPTR",  "AJMP 700H",    "MOVX A,@R0",    "MOVX A,@R1",   "CLR A",
      "MOV A,0",       "MOV A,@R0",     "MOV A,@R1",    "MOV A,R0",      "MOV A,R1",     "MOV A,R2",
      "MOV A,R3",      "MOV A,R4",      "MOV A,R5",     "MOV A,R6",      "MOV A,R7",     "MOVX @DPTR,A",
      "ACALL 700H",    "MOVX @R0,A",    "MOVX @R1,A",   "CPL A",         "MOV 0,A",      "MOV @R0,A",
      "MOV @R1,A",     "MOV R0,A",      "MOV R1,A",     "MOV R2,A",      "MOV R3,A",     "MOV R4,A",
      "MOV R5,A",      "MOV R6,A",      "MOV R7,A",
  };
  // Ends the test on a wrong count, as the loop below would read past an array that is too short.
  ASSERT_EQ(std::size(statements), 255u);
  // k falls one behind opcode from A6 on, because A5 is skipped without moving k: MUL AB is A4 at
  // index 164, MOV @R0,0 is A6 at index 165.
  for (int opcode = 0, k = 0; opcode < 256; ++opcode) {
    if (opcode == 0xA5) continue;  // the one undefined opcode
    std::string code = Encode(statements[k]);
    EXPECT_EQ(code.substr(0, 2), Hex2(static_cast<std::uint32_t>(opcode))) << statements[k];
    // The size of pass 1 too, with no label known.
    Code passOne;
    SymbolTables none;
    EncodeStatement(Statement(statements[k]), {none, false, 0}, passOne);
    // Pass 1 has to reserve the same room as pass 2 fills; two digits stand for one byte.
    EXPECT_EQ(passOne.Size() * 2, code.size()) << statements[k];
    ++k;
  }
}

}  // namespace
}  // namespace tevron
