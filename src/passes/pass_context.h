// What the two line handlers work on.
#pragma once

#include <cstdint>
#include <vector>

#include "common/host.h"
#include "output/hex_writer.h"
#include "output/listing_writer.h"
#include "passes/code_image.h"
#include "source/source_input.h"
#include "symbols/symbol_table.h"

namespace tevron {

// What pass 1 found, for pass 2 to check against: a difference would give
// labels addresses that their code does not stand at.
struct PassOneRecord {
  std::vector<std::uint8_t> statementSizes;  // every encoded statement's size, in source order
  std::size_t checkedStatements = 0;         // how many of them pass 2 has met
};

struct PassState {
  bool passTwo = false;
  bool endSeen = false;
  std::int32_t locationCounter = 0;  // address of the next code byte, at most 65536
  std::uint32_t codeByteTotal = 0;   // bytes stored in pass 2
  // Pass 2 pairs each EQU line with its entry by counting from the
  // definition file's last one.
  std::size_t equListCursor = 0;
  PassOneRecord passOne;
};

struct PassContext {
  Host& host;
  SourceInput& source;
  SymbolTables& symbols;
  PassState& pass;
  CodeImage& image;
  HexWriter* hex = nullptr;          // pass 2 with /H only
  ListingWriter* listing = nullptr;  // pass 2 with /L only
};

// Pass 1: defines labels and EQUs, follows ORG, sizes every statement.
void Pass1Line(const ScannedLine& line, PassContext& context);

// Pass 2: the same classification; stores the code and writes the outputs.
void Pass2Line(const ScannedLine& line, PassContext& context);

}  // namespace tevron
