// A generated assembly program at the assembler's limits: about 60 KB of
// code, 4 900 labels and 4 900 EQU constants of its own (with the 100 of its
// definition file the EQU table is full), using every kind of line and every
// instruction group, with an included file.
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

// Always the same program (a fixed pseudo-random seed).
BigProgram GenerateBigProgram();

}  // namespace tevron::bench
