#include "output/binary_writer.h"

#include <algorithm>
#include <string_view>

#include "common/error.h"

namespace tevron {
namespace {

std::string_view AsText(std::span<const std::uint8_t> bytes, std::size_t count) {
  return {reinterpret_cast<const char*>(bytes.data()), std::min(count, bytes.size())};
}

}  // namespace

void WriteBinaryFile(Host& host, const std::string& name, std::span<const std::uint8_t> lowHalf,
                     std::span<const std::uint8_t> highHalf, std::size_t size) {
  std::unique_ptr<OutputStream> file = host.CreateFile(name);
  if (!file) throw FatalError(ErrorCode::kWriteFailed, name);
  bool written = file->Write(AsText(lowHalf, size));
  if (written && size > lowHalf.size()) written = file->Write(AsText(highHalf, size - lowHalf.size()));
  if (!file->Close() || !written) throw FatalError(ErrorCode::kWriteFailed, name);
}

}  // namespace tevron
