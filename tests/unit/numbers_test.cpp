/*
 * Checks number parsing by its results alone: a text goes in, and out comes a signed 32-bit value
 * or nothing, with no state shared between calls.
 */
#include "symbols/numbers.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tevron {
namespace {

struct NumberCase {
  const char* text;
  std::optional<std::int32_t> value;
};

TEST(ParseNumber, FollowsTheStepOrderOfTheSuffixes) {
  // Order decides the doubtful texts: "0BH" is hexadecimal 11, while "12B" fails as binary and is
  // decimal 12. In "12345678BH" nine hexadecimal digits are too many, so "$12345678B" loses its B
  // and gives 0x12345678. The literal with \x80 is split because the A after it would be read as
  // part of the escape.
  const NumberCase cases[] = {
      {"0FFH", 255},       {"FFH", 255},        {"H", std::nullopt}, {"HH", std::nullopt},
      {"0B", 0},           {"1B", 1},           {"0BH", 11},         {"B", std::nullopt},
      {"12B", 12},         {"-10B", -10},       {"$1F", 31},         {"$1B", 1},
      {"-1FH", std::nullopt}, {"1BH", 27},
      {"11111111111111111B", 65535},            {"100000000000000000B", 0},
      {"'A'", 65},         {"'AB'", 16706},     {"'''", 39},         {"''", std::nullopt},
      {" 5", 5},           {"5 ", std::nullopt}, {"+5", 5},          {"-5", -5},
      {"2147483647", 2147483647},               {"2147483648", std::nullopt},
      {"999999999", 999999999},                 {"0000000012", 12},  {"1A", std::nullopt},
      {"1H2", std::nullopt},                    {"0", 0},
      {"-2147483648", std::nullopt},            {"$FFFFFFFF", -1},
      {"$100000000", std::nullopt},             {"$00000000FF", 255},
      {"-$10", -16},       {"$", std::nullopt}, {"-", std::nullopt}, {"$G", std::nullopt},
      {"'\x80" "A'", static_cast<std::int16_t>(0x8041)},
      // A hexadecimal step that fails leaves its "$" candidate to the later
      // steps: the B step then cuts the last digit off.
      {"12345678BH", 0x12345678}, {"G1BH", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
  }
}

TEST(ParseBinaryDigits, KeepsSixteenBitsButChecksEveryDigit) {
  EXPECT_EQ(ParseBinaryDigits(""), 0);
  EXPECT_EQ(ParseBinaryDigits("1010"), 10);
  // Seventeen digits: the 1 stands at bit 16 and drops out, which leaves 0.
  EXPECT_EQ(ParseBinaryDigits("1" + std::string(16, '0')), 0);
  // The 2 would be shifted out of the sixteen bits too, yet it still makes the text invalid.
  EXPECT_EQ(ParseBinaryDigits("2" + std::string(20, '0')), std::optional<std::int32_t>(std::nullopt));
  EXPECT_EQ(ParseBinaryDigits(std::string(300, '1')), 65535);
}

}  // namespace
}  // namespace tevron
