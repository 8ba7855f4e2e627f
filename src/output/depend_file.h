// make's dependencies (/M), in the form gcc's -MD -MP writes: every output
// of the run depends on every file the run read, and each file read after
// the source has an empty rule of its own, so that make does not fail once
// an included file is gone from the source and the disk.
#pragma once

#include <string>
#include <vector>

#include "output/output_file.h"

namespace tevron {

// `inputs` begins with the source. Writes the whole file and closes it.
void WriteDependFile(OutputFile& file, const std::vector<std::string>& targets,
                     const std::vector<std::string>& inputs);

}  // namespace tevron
