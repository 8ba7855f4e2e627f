// The CPU declaration at the top of the main source, and the definition
// file it names, whose EQU lines give the chip's register and bit names.
#pragma once

#include <string>

#include "source/line_reader.h"
#include "source/source_input.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// Reads the main source up to and including the line that begins with CPU
// and gives the file name written after it (blanks and quotes dropped, the
// comment cut off). No such line is error 4, no name error 5; a statement
// above the declaration is error 16, since pass 1 would never see it.
std::string FindCpuDeclaration(SourceInput& source);

// Skips the header up to the line "*" and declares every EQU line after it.
// A file that declares nothing is error 7. An error names the file's line.
// With `references`, every name is noted as defined at its line of the
// file `fileName`.
void LoadDefinitionFile(LineReader& file, SymbolTables& symbols, CrossReference* references = nullptr,
                        std::string_view fileName = {});

}  // namespace tevron
