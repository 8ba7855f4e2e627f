// The debug file (/G) in the CDB form that the s51 simulator and the sdcdb
// debugger read, beside the code image they load (NAME.ihx).
//
// One module per source file, named as the file up to its first "."
// (sdcdb looks for its text as MODULE.asm); one line record per source
// line that makes code; a function per label, from the label up to the
// last byte before the next label further up, which is how s51 learns the
// label and where sdcdb finds the line a stop is in. Code below the first
// label gets a function of its own, "_" and its address, since a stop
// outside every function ends sdcdb. EQUs have no type in this language
// (a byte, an address, a bit), so they are left out: every record that
// would name one claims a type. A label whose name holds a character
// that separates the records' fields is left out too. LF line ends and a final newline: sdcdb
// reads nothing from CR LF lines.
#pragma once

#include <span>
#include <string_view>

#include "output/hex_writer.h"
#include "output/output_file.h"
#include "symbols/cross_reference.h"

namespace tevron {

// The module a source file's records belong to.
std::string ModuleName(std::string_view path);

// Writes the whole file and closes it.
void WriteDebugFile(OutputFile& file, const CrossReference& references);

// The code image of every line that makes code, as Intel-HEX records; ends
// the file.
void WriteDebugImage(HexWriter& image, const CrossReference& references, std::span<const std::uint8_t> code);

}  // namespace tevron
