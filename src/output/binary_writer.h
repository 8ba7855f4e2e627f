// The binary file: the code image from address 0 up to the final location
// counter, one byte per address, gaps filled with FF.
#pragma once

#include <cstdint>
#include <span>

#include "output/output_file.h"

namespace tevron {

// Writes the image to the file, created beforehand, and closes it.
void WriteBinaryFile(OutputFile& file, std::span<const std::uint8_t> image);

}  // namespace tevron
