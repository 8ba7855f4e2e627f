// A stable sort by keys of a few bytes, a pass per byte from the least
// significant: for the thousands of rows of a program at the limits sorted
// by a 16-bit value it costs a fraction of a merge sort's instructions, and
// equal keys keep their order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevron {

// `byteOf(item, k)` is byte k of the item's key, 0 the least significant.
template <typename Item, typename ByteOf>
void RadixSort(std::vector<Item>& items, std::size_t keyBytes, ByteOf byteOf) {
  if (items.size() < 2) return;
  std::vector<Item> sorted(items.size());
  for (std::size_t k = 0; k < keyBytes; ++k) {
    std::array<std::size_t, 257> start{};
    for (const Item& item : items) ++start[std::size_t{byteOf(item, k)} + 1];
    // A byte that all keys share changes no order.
    if (start[std::size_t{byteOf(items.front(), k)} + 1] == items.size()) continue;
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (const Item& item : items) sorted[start[byteOf(item, k)]++] = item;
    items.swap(sorted);
  }
}

}  // namespace tevron
