// Sixteen bytes of text tested at a time, with the compiler's vector types:
// the plain operators compare every byte at once, and MarkBits turns the
// result into one bit per byte, so that positions come from counting bits.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tevron {

inline constexpr std::size_t kBlockBytes = 16;
static_assert(kBlockBytes <= kReadBehind, "a block read from inside a text ends within the room behind it");

using ByteBlock = unsigned char __attribute__((vector_size(kBlockBytes)));
// A comparison's result: every byte all ones where it holds, else zero.
using ByteMarks = signed char __attribute__((vector_size(kBlockBytes)));

inline ByteBlock LoadBlock(const char* at) {
  ByteBlock block;
  std::memcpy(&block, at, kBlockBytes);
  return block;
}

inline void StoreBlock(char* at, ByteBlock block) { std::memcpy(at, &block, kBlockBytes); }

// Bit k set where byte k of a comparison's result is set.
inline std::uint32_t MarkBits(ByteMarks marks) {
#if defined(__SSE2__)
  return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(marks)));
#else
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < kBlockBytes; ++k) bits |= static_cast<std::uint32_t>(marks[k] & 1u) << k;
  return bits;
#endif
}

// The bits of the first `count` bytes (at most 16).
inline std::uint32_t FirstBytes(std::size_t count) { return (std::uint32_t{1} << count) - 1; }

// The position of the lowest set bit; `bits` is not zero.
inline std::size_t FirstBit(std::uint32_t bits) { return static_cast<std::size_t>(std::countr_zero(bits)); }

// The marks of the block at `at` that fall before `end`.
inline std::uint32_t MarksBefore(std::uint32_t marks, std::size_t at, std::size_t end) {
  return end - at >= kBlockBytes ? marks : marks & FirstBytes(end - at);
}

// The first position in [from, to) of `text` whose byte passes `test`, or
// `to`. Whole blocks are read: kReadBehind bytes behind `to` must be
// readable.
template <typename Test>
std::size_t FindInBlocks(const char* text, std::size_t from, std::size_t to, Test test) {
  for (std::size_t at = from; at < to; at += kBlockBytes) {
    std::uint32_t marks = MarksBefore(MarkBits(test(LoadBlock(text + at))), at, to);
    if (marks != 0) return at + FirstBit(marks);
  }
  return to;
}

}  // namespace tevron
