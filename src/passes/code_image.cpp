#include "passes/code_image.h"

#include <cstring>

namespace tevron {

CodeImage::CodeImage() : lowHalf_(new std::uint8_t[kHalfSize]), highHalf_(new std::uint8_t[kHalfSize]) {
  std::memset(lowHalf_.get(), 0xFF, kHalfSize);
  std::memset(highHalf_.get(), 0xFF, kHalfSize);
}

std::uint8_t& CodeImage::Cell(std::uint32_t address) {
  address &= 0xFFFF;
  return address < kHalfSize ? lowHalf_[address] : highHalf_[address - kHalfSize];
}

void CodeImage::Store(std::uint32_t address, std::uint8_t byte) { Cell(address) = byte; }

}  // namespace tevron
