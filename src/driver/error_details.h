// What a diagnostic says beyond an error's fixed text: the name or file the
// error concerns and, where the operand is written the way other 8051
// assemblers write it, how this language writes it.
#pragma once

#include <string>

#include "common/error.h"
#include "driver/run_state.h"

namespace tevron {

std::string ErrorDetail(const FatalError& error, const RunState& run);

// A hint for an operand that is not a name of this language but a form
// of other assemblers (0x1F, LABEL+1, P1.0, HIGH(X), $); empty for any
// other text. `symbols` may be null.
std::string OperandHint(const std::string& operand, const SymbolTables* symbols);

}  // namespace tevron
