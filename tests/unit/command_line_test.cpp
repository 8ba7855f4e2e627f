/*
 * Checks how a single command-line argument is sorted into an option or a file name. Each row of a
 * table pairs an argument with the kind KindOf has to give, and one loop compares them all. No
 * state passes from one row to the next, so their order does not matter.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace tevron {
namespace {

struct KindCase {
  const char* argument;
  ArgumentKind kind;
};

// Every spelling of an option word; near misses stay file names (and so,
// starting with "/", unknown options).
TEST(ArgumentKinds, DashFormsAndLongWordsAreAliasesNearMissesAreFileNames) {
  // The letters H, L and B work in either case after a slash or a dash, but cannot be joined, so
  // -HL is a file name. Quiet takes only the dash, which leaves /q a file name. Long words need
  // two dashes and small letters.
  const KindCase cases[] = {
      {"/?", ArgumentKind::kUsage},      {"?", ArgumentKind::kUsage},        {"-?", ArgumentKind::kUsage},
      {"--help", ArgumentKind::kUsage},  {"--version", ArgumentKind::kVersion},
      {"/H", ArgumentKind::kHex},        {"/h", ArgumentKind::kHex},         {"-H", ArgumentKind::kHex},
      {"-h", ArgumentKind::kHex},        {"/L", ArgumentKind::kListing},     {"/l", ArgumentKind::kListing},
      {"-L", ArgumentKind::kListing},    {"-l", ArgumentKind::kListing},     {"/B", ArgumentKind::kBin},
      {"/b", ArgumentKind::kBin},        {"-B", ArgumentKind::kBin},         {"-b", ArgumentKind::kBin},
      {"-HL", ArgumentKind::kFileName},  {"/HL", ArgumentKind::kFileName},   {"-x", ArgumentKind::kFileName},
      {"-", ArgumentKind::kFileName},    {"--", ArgumentKind::kFileName},    {"--HELP", ArgumentKind::kFileName},
      {"-help", ArgumentKind::kFileName}, {"--version=1", ArgumentKind::kFileName},
      {"--hex", ArgumentKind::kFileName}, {"H", ArgumentKind::kFileName},    {"??", ArgumentKind::kFileName},
      {"-q", ArgumentKind::kQuiet},      {"-Q", ArgumentKind::kQuiet},       {"--quiet", ArgumentKind::kQuiet},
      {"/q", ArgumentKind::kFileName},   {"/Q", ArgumentKind::kFileName},    {"--QUIET", ArgumentKind::kFileName},
      {"-quiet", ArgumentKind::kFileName}, {"-qh", ArgumentKind::kFileName},
  };
  for (const KindCase& c : cases) {
    // The argument is printed on failure, since all rows share this line.
    EXPECT_EQ(KindOf(c.argument), c.kind) << c.argument;
  }
}

}  // namespace
}  // namespace tevron
