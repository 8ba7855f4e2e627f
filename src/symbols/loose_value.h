// The value text of an EQU line and the operand of an ORG line: looser
// suffix rules than ParseNumber's, and an earlier EQU name as the last resort.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

enum class CharacterConstant { kAccepted, kRefused };

// Tries, in order: a one-character constant in quotes (when accepted);
// hexadecimal with the first H anywhere removed and a "$" put in front;
// binary with the first B anywhere removed; decimal; the name of an EQU
// entry. Each step works on the text as the steps before left it, so a name
// holding an H or a B is looked up without it. No range test: the caller
// applies its own to the value. With `references`, an EQU name found is
// noted as used.
std::optional<std::int32_t> ResolveLooseValue(std::string_view text, const SymbolTable& equs,
                                              CharacterConstant characterConstant,
                                              CrossReference* references = nullptr);

}  // namespace tevron
