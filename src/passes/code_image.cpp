#include "passes/code_image.h"

#include <cstring>

namespace tevron {

CodeImage::CodeImage() : memory_(new std::uint8_t[kSize]) { std::memset(memory_.get(), 0xFF, kSize); }

void CodeImage::Store(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) std::memcpy(memory_.get() + address, bytes.data(), bytes.size());
}

}  // namespace tevron
