// The instruction encoder: one statement (no label, no comment, no blanks at
// either end) to its machine code. The code has the same size in both
// passes; in pass 1 a code address that names a label not yet met is
// filled with placeholders.
#pragma once

#include <string_view>

#include "common/code.h"
#include "encoder/operands.h"

namespace tevron {

// Fills `code` with the statement's bytes or raises its error.
void EncodeStatement(std::string_view statement, const EncodeContext& context, Code& code);

}  // namespace tevron
