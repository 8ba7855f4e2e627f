// The machine code of one statement, as the encoder and the data directives
// give it: bytes in address order, at most 127 of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tevron {

// The most bytes one statement may produce; more is error 19 rather than
// bytes dropped without notice.
inline constexpr std::size_t kMaxStatementBytes = 127;

class Code {
 public:
  // One data item may add up to a line's worth of bytes before the size is
  // checked, so there is room beyond the limit.
  static constexpr std::size_t kCapacity = kMaxStatementBytes + 256;

  void Clear() {
    size_ = 0;
    placeholders_ = 0;
    badDigits_ = false;
    provisional_ = false;
  }

  std::size_t Size() const { return size_; }
  std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), size_}; }

  void Append(std::uint8_t byte) { bytes_[size_++] = byte; }

  // A byte of a code address that pass 1 cannot know yet: it keeps the
  // statement's size, its value is of no use. Only an instruction's first
  // three bytes can be one.
  void AppendPlaceholder() {
    placeholders_ |= static_cast<std::uint8_t>(1u << size_);
    Append(0);
  }
  bool HasPlaceholders() const { return placeholders_ != 0; }
  bool IsPlaceholder(std::size_t index) const { return index < 8 && (placeholders_ >> index & 1u) != 0; }

  // A DD item whose digits are no hexadecimal number (DD 1H2H): its size
  // counts in pass 1, but pass 2 cannot store it.
  void MarkBadDigits() { badDigits_ = true; }
  bool HasBadDigits() const { return badDigits_; }

  // Bytes that pass 2 may find otherwise: they rest on a label, which pass
  // 2 may know as an EQU declared further on, or on where the statement
  // stands.
  void MarkProvisional() { provisional_ = true; }
  // Bytes that pass 2 would find again, byte for byte: no placeholder, no
  // bad digits, nothing provisional. Numbers and EQUs met in pass 1 keep
  // their values.
  bool Final() const { return placeholders_ == 0 && !badDigits_ && !provisional_; }

 private:
  std::array<std::uint8_t, kCapacity> bytes_;
  std::size_t size_ = 0;
  std::uint8_t placeholders_ = 0;
  bool badDigits_ = false;
  bool provisional_ = false;
};

}  // namespace tevron
