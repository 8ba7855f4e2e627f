// The one place that reports a fatal error: the message in its layout, with
// the file and line it concerns, after the run's output files are removed.
#pragma once

#include "common/error.h"
#include "common/host.h"
#include "driver/run_state.h"

namespace tevron {

void ReportFatalError(Host& host, const FatalError& error, RunState& run);

}  // namespace tevron
