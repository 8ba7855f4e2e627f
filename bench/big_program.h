// A generated assembly program using every kind of line and every
// instruction group, with an included file. At the assembler's limits it has
// about 60 KB of code, 4 900 labels and 4 900 EQU constants of its own (with
// the 100 of its definition file the EQU table is full).
#pragma once

#include <cstddef>
#include <string>

namespace tevron::bench {

struct BigProgram {
  std::string sourceName = "BIG.ASM";
  std::string includeName = "BIGTAB.INC";
  std::string definitionName = "8051.DEF";
  std::string source;
  std::string include;
  std::string definitions;

  // What the generator placed, for checking the assembler's outputs.
  std::size_t codeBytes = 0;  // bytes of code and data assembled
  std::size_t imageSize = 0;  // last assembled address + 1: the size of the .BIN
  std::size_t labelCount = 0;
  std::size_t sourceEquCount = 0;
  std::size_t definitionEquCount = 0;
  std::size_t lineCount = 0;  // main source and included file together
};

enum class ProgramKind {
  kLimits,
  kTypical,          // about 1 300 lines and 2 KB of code
  kLimitsCommented,  // kLimits with a 64-character comment on every statement line
};

// Always the same program of a kind (a fixed pseudo-random seed). The
// commented kind differs from kLimits only by the comments it adds.
BigProgram GenerateProgram(ProgramKind kind);

}  // namespace tevron::bench
