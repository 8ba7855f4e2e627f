// The symbol table with its cross-reference (/S): every label and EQU of the
// source and every definition-file name it uses, with its value, where it is
// defined and the lines that use it; first by name, then by value. A name
// the source writes in more than one way (only 10 characters count) shows
// each way with its lines.
#pragma once

#include <string_view>

#include "output/output_file.h"
#include "symbols/cross_reference.h"

namespace tevron {

// Writes the whole file and closes it.
void WriteSymbolFile(OutputFile& file, const CrossReference& references, std::string_view inputFileName);

}  // namespace tevron
