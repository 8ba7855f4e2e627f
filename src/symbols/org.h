// The operand of an ORG line.
#pragma once

#include <cstdint>
#include <string_view>

#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// Takes the whole line, label and comment included; gives the address.
// An operand that is no number and no EQU name is error 14, a number of
// 65536 or more error 19. With `references`, an EQU name is noted as used.
std::uint16_t ParseOrgOperand(std::string_view line, const SymbolTable& equs, CrossReference* references = nullptr);

}  // namespace tevron
