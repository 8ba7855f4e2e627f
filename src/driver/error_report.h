// The one place that reports a fatal error: the message in its layout, with
// the file and line it concerns, after the run's output files are removed.
#pragma once

#include "common/diagnostic.h"
#include "common/error.h"
#include "common/host.h"
#include "driver/run_state.h"

namespace tevron {

// A source line as a message shows it: TABs as six blanks, cut to 255
// characters.
std::string ExpandTabs(std::string_view raw);

// The error as a diagnostic: its file and line wherever the run knows one,
// and the detail.
Diagnostic DiagnosticOf(const FatalError& error, const RunState& run);

// In the console layout, or in the one-line form the command line asked
// for; a front end's sink receives the diagnostic as well.
void ReportFatalError(Host& host, const FatalError& error, RunState& run);

}  // namespace tevron
