/*
 * Writes the image's bytes unchanged in one call, then closes the file.
 */
#include "output/binary_writer.h"

#include <string_view>

namespace tevron {

void WriteBinaryFile(OutputFile& file, std::span<const std::uint8_t> image) {
  file.Write({reinterpret_cast<const char*>(image.data()), image.size()});
  file.Close();
}

}  // namespace tevron
