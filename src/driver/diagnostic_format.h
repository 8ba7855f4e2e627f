// The forms a diagnostic is printed in on standard error: the console's
// own layout, one GNU-style line ("FILE:LINE: error N: TEXT", which
// editors' error parsers read) or one JSON object per line.
#pragma once

#include <cstdint>
#include <string>

#include "common/diagnostic.h"

namespace tevron {

enum class DiagnosticFormat : std::uint8_t { kConsole, kGnu, kJson };

// A warning in the console's layout, like an error's: the file, the line's
// number with the text, the line in quotes, then the detail. (Errors keep
// the layout of their class, error_report.)
std::string ConsoleWarningText(const Diagnostic& diagnostic);

// The GNU form. A line of an included file has the "In file included from
// FILE:LINE:" line in front, as compilers write it; the detail follows the
// text in brackets. A message without a file is the program's own.
std::string GnuText(const Diagnostic& diagnostic);

// One JSON object and a line end; every field of the Diagnostic, with
// "included_from" only where there is such a line.
std::string JsonText(const Diagnostic& diagnostic);

// GnuText or JsonText, as `format` asks (not the console layout).
std::string OneLineForm(DiagnosticFormat format, const Diagnostic& diagnostic);

}  // namespace tevron
