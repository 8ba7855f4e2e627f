// Eight bytes of text tested at a time: each function gives a word with the
// top bit set in exactly the bytes that pass its test.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tevron {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
inline constexpr std::uint64_t kTopBits = kEveryByte * 0x80;
inline constexpr std::uint64_t kLowBits = kEveryByte * 0x7F;

inline std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

// Bytes below `limit` (at most 0x80).
constexpr std::uint64_t BytesBelow(std::uint64_t word, std::uint8_t limit) {
  return ~(((word & kLowBits) + kEveryByte * (0x80 - limit)) | word) & kTopBits;
}

// Bytes equal to `value`.
constexpr std::uint64_t BytesEqual(std::uint64_t word, std::uint8_t value) {
  std::uint64_t differences = word ^ (kEveryByte * value);
  return ~(((differences & kLowBits) + kLowBits) | differences) & kTopBits;
}

// The position of the first marked byte in text order.
inline int FirstMarked(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marks) / 8;
  return std::countl_zero(marks) / 8;
}

// The marks without the first one in text order.
inline std::uint64_t WithoutFirst(std::uint64_t marks, int first) {
  if constexpr (std::endian::native == std::endian::little) return marks & (marks - 1);
  return marks & ~(std::uint64_t{0x80} << (8 * (7 - first)));
}

}  // namespace tevron

namespace tevron {

// Sixteen bytes at a time, with the compiler's vector types: the plain
// operators work on every byte at once, on any processor.
using ByteBlock = unsigned char __attribute__((vector_size(16)));
using ByteBlockHalves = std::uint64_t __attribute__((vector_size(16)));

inline ByteBlock LoadBlock(const char* at) {
  ByteBlock block;
  std::memcpy(&block, at, 16);
  return block;
}

inline void StoreBlock(char* at, ByteBlock block) { std::memcpy(at, &block, 16); }

// True when any byte of a comparison's result is set.
inline bool AnySet(ByteBlock marks) {
  auto halves = reinterpret_cast<ByteBlockHalves&>(marks);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace tevron
