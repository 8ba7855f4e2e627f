/*
 * Tests how a file name is taken from the text in front of a comment.
 */
#include "common/text.h"

#include <gtest/gtest.h>

namespace tevron {
namespace {

struct TextCase {
  const char* text;
  const char* result;
};

// Inner blanks go too: " 80 51.DEF ;X" is cut to " 80 51.DEF " and then closes up to "8051.DEF".
TEST(FileNameBeforeComment, CutsAtTheFirstSemicolonThenDropsBlanksAndQuotes) {
  const TextCase cases[] = {
      {" 8051.DEF", "8051.DEF"},     {" 80 51.DEF ;X", "8051.DEF"}, {" '8051.def'", "8051.def"},
      {"X.DEF", "X.DEF"},            {" 'A;B.DEF'", "A"},  // quotes do not protect the semicolon
      {" ' ' ''", ""},               {" ; COMMENT", ""},            {"", ""},
      {" A.DEF;B;C", "A.DEF"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FileNameBeforeComment(c.text), c.result) << c.text;
  }
}

}  // namespace
}  // namespace tevron
