// DB, DW and DD: constant data as hexadecimal digit pairs, most significant
// byte first. The statement starts with the directive's name, has no label,
// no comment and no blanks at either end.
#pragma once

#include <string>
#include <string_view>

#include "symbols/symbol_table.h"

namespace tevron {

// The most bytes one statement may produce; more is error 19 rather than
// bytes dropped without notice.
inline constexpr std::size_t kMaxStatementBytes = 127;

std::string EncodeDb(std::string_view statement, const SymbolTables& symbols);
std::string EncodeDw(std::string_view statement, const SymbolTables& symbols);
std::string EncodeDd(std::string_view statement);

}  // namespace tevron
