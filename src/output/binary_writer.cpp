#include "output/binary_writer.h"

#include <algorithm>
#include <string_view>

namespace tevron {
namespace {

std::string_view AsText(std::span<const std::uint8_t> bytes, std::size_t count) {
  return {reinterpret_cast<const char*>(bytes.data()), std::min(count, bytes.size())};
}

}  // namespace

void WriteBinaryFile(OutputFile& file, std::span<const std::uint8_t> lowHalf, std::span<const std::uint8_t> highHalf,
                     std::size_t size) {
  file.Write(AsText(lowHalf, size));
  if (size > lowHalf.size()) file.Write(AsText(highHalf, size - lowHalf.size()));
  file.Close();
}

}  // namespace tevron
