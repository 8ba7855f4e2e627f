// One run of the assembler, from the banner to the exit code.
#pragma once

#include "common/diagnostic.h"
#include "common/host.h"

namespace tevron {

// With a front end's sink, the run also finds its warnings (whether or not
// the command line asks for /W) and hands every diagnostic to the sink as
// it is found: the warnings during pass 1, the error as the run ends. What
// the run writes to the host stays as the command line asks.
int RunAssembler(Host& host, DiagnosticSink* frontEnd = nullptr);

// The elapsed time between two clock readings in seconds, rounded to one
// decimal; a run across midnight is counted on into the next day.
std::string ElapsedText(const TimeOfDay& start, const TimeOfDay& end);

}  // namespace tevron
