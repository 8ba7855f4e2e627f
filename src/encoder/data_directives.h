// DB, DW and DD: constant data, most significant byte first. The statement
// starts with the directive's name, has no label, no comment and no blanks
// at either end.
#pragma once

#include <string_view>

#include "common/code.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// Each fills `code` (cleared first) or raises the statement's error. With
// `references`, every EQU name an item holds is noted as used.
void EncodeDb(std::string_view statement, const SymbolTables& symbols, Code& code,
              CrossReference* references = nullptr);
void EncodeDw(std::string_view statement, const SymbolTables& symbols, Code& code,
              CrossReference* references = nullptr);
void EncodeDd(std::string_view statement, Code& code);

}  // namespace tevron
