// The target's 64 KB code memory, held as two halves of 32 KB, every byte FF
// until a statement stores to it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tevron {

class CodeImage {
 public:
  static constexpr std::size_t kHalfSize = 32768;

  CodeImage();

  void Store(std::uint32_t address, std::uint8_t byte);

  std::span<const std::uint8_t> LowHalf() const { return {lowHalf_.get(), kHalfSize}; }
  std::span<const std::uint8_t> HighHalf() const { return {highHalf_.get(), kHalfSize}; }

 private:
  std::uint8_t& Cell(std::uint32_t address);

  std::unique_ptr<std::uint8_t[]> lowHalf_;
  std::unique_ptr<std::uint8_t[]> highHalf_;
};

}  // namespace tevron
