// The instruction encoder: one statement (no label, no comment, no blanks at
// either end) to its machine code as hexadecimal digit pairs. The code has
// the same length in both passes; in pass 1 a code address that names a
// label not yet met is filled with "-" characters.
#pragma once

#include <string>
#include <string_view>

#include "encoder/operands.h"

namespace tevron {

std::string EncodeStatement(std::string_view statement, const EncodeContext& context);

}  // namespace tevron
