// EQU declarations, from the source and from the CPU definition file.
#pragma once

#include <string>
#include <string_view>

#include "common/error.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// Takes a whole line. A line without the letters EQU anywhere is no
// declaration: false, nothing happens. Otherwise the line's name and value
// are appended to the EQU table and the result is true; a malformed line
// raises `syntaxError`, a name already declared `duplicateError`. With
// `references`, an EQU its value names is noted as used.
bool ParseEquDeclaration(std::string_view line, SymbolTable& equs, ErrorCode syntaxError,
                         ErrorCode duplicateError, CrossReference* references = nullptr);

// The name of an EQU line as written: its first word without its first ":".
std::string EquSpelling(std::string_view line);

}  // namespace tevron
