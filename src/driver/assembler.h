// One run of the assembler, from the banner to the exit code.
#pragma once

#include "common/host.h"

namespace tevron {

int RunAssembler(Host& host);

// The elapsed time between two clock readings in seconds, rounded to one
// decimal; a run across midnight is counted on into the next day.
std::string ElapsedText(const TimeOfDay& start, const TimeOfDay& end);

}  // namespace tevron
