// The target's 64 KB code memory, every byte FF until a statement stores to
// it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tevron {

class CodeImage {
 public:
  static constexpr std::size_t kSize = 65536;

  CodeImage();

  // Stores the bytes from `address` on; the caller keeps them below 64 KB.
  void Store(std::uint32_t address, std::span<const std::uint8_t> bytes);

  // The image from address 0 up to (not including) `end`.
  std::span<const std::uint8_t> UpTo(std::size_t end) const { return {memory_.get(), end < kSize ? end : kSize}; }

 private:
  std::unique_ptr<std::uint8_t[]> memory_;
};

}  // namespace tevron
