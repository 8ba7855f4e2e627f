#include "passes/code_image.h"

#include <cstring>
#include <string_view>

#include "common/text.h"

namespace tevron {

CodeImage::CodeImage() : memory_(new std::uint8_t[kSize]) { std::memset(memory_.get(), 0xFF, kSize); }

// Pass 2 stores thousands of runs of a few bytes: copies that overlap
// cost less than a call to copy them.
void CodeImage::Store(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  PutShortText(reinterpret_cast<char*>(memory_.get() + address),
               {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace tevron
