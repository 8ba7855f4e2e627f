// The binary file: the code image from address 0 up to the final location
// counter, one byte per address, gaps filled with FF. The image is held in
// two halves of 32 KB; the file gets as much of each as the size reaches.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/output_file.h"

namespace tevron {

// Writes the image to the file, created beforehand, and closes it.
void WriteBinaryFile(OutputFile& file, std::span<const std::uint8_t> lowHalf, std::span<const std::uint8_t> highHalf,
                     std::size_t size);

}  // namespace tevron
