// Bytes written one after another in blocks that are never moved or
// copied as they grow, nor cleared first: each block is touched only as
// far as it is written, and a view into one stays valid. The writer keeps
// where it writes in the last block, which its inline paths test; the
// chain keeps the blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace tevron {

template <typename Byte>
class BlockChain {
 public:
  // At the limits the cross-reference notes some 100 KB in all; in blocks
  // of 16 KB its peak RSS is 116 KiB higher (2 368 KiB, not 2 252).
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  // A block after the last, whose bytes end at `written`, of kBlockSize
  // bytes or `size` if more; gives its room.
  std::span<Byte> Start(const Byte* written, std::size_t size) {
    if (!blocks_.empty()) blocks_.back().used = static_cast<std::size_t>(written - blocks_.back().bytes.get());
    std::size_t capacity = std::max(kBlockSize, size);
    blocks_.push_back({std::make_unique_for_overwrite<Byte[]>(capacity), 0});
    return {blocks_.back().bytes.get(), capacity};
  }

  bool Empty() const { return blocks_.empty(); }
  std::size_t Count() const { return blocks_.size(); }
  // What block `k` holds, the last one's bytes ending at `written`.
  std::span<const Byte> Written(std::size_t k, const Byte* written) const {
    const Byte* start = blocks_[k].bytes.get();
    return {start, k + 1 == blocks_.size() ? written : start + blocks_[k].used};
  }
  void Clear() { blocks_.clear(); }

 private:
  struct Block {
    std::unique_ptr<Byte[]> bytes;
    std::size_t used;  // once a later block is started
  };

  std::vector<Block> blocks_;
};

}  // namespace tevron
