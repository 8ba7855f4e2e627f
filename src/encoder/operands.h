// Operand values: the four ways an operand text becomes bytes. Byte
// operands take numbers and EQU names only; code addresses may also name
// labels, which pass 1 may not know yet. Pass 1 then leaves "-" placeholders
// of exactly the width of the missing bytes, so a statement has the same
// size in both passes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbols/symbol_table.h"

namespace tevron {

struct EncodeContext {
  const SymbolTables& symbols;
  bool passTwo;
  std::int32_t locationCounter;  // address of the statement's first byte
};

// Immediate data, direct and bit addresses: 2 hex digits.
std::string ResolveByte(std::string_view text, const EncodeContext& context);

// LJMP, LCALL and MOV DPTR,#: 4 hex digits, high byte first.
std::string ResolveWord(std::string_view text, const EncodeContext& context);

// AJMP and ACALL: both bytes of the instruction, from the opcode base.
std::string ResolveAddr11(std::string_view text, std::uint8_t base, const EncodeContext& context);

// The displacement byte of a relative jump of `size` bytes in all.
std::string ResolveRelative(std::string_view text, int size, const EncodeContext& context);

}  // namespace tevron
