/*
 * Caches encoded statements in a table indexed by a hash of their text. Recall and Remember pick
 * the slot the same way, and a text landing on an occupied slot replaces the older one.
 */
#include "passes/final_code_memo.h"

#include <cstring>

#include "common/byte_masks.h"

namespace tevron {

FinalCodeMemo::Key::Key(std::string_view statement) {
  if (statement.empty() || statement.size() > kBlockBytes) return;
  constexpr ByteBlock kLanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  auto size = static_cast<unsigned char>(statement.size());
  // With size 3 only lanes 0 to 2 survive, so whatever follows the text cannot make equal
  // statements differ.
  ByteBlock text = LoadBlock(statement.data()) & reinterpret_cast<ByteBlock>(kLanes < size);
  std::memcpy(&head_, &text, 8);
  std::memcpy(&tail_, reinterpret_cast<const char*>(&text) + 8, 8);
  size_ = size;
}

FinalCodeMemo::FinalCodeMemo() : slots_(new Slot[kSlots]) {}

// The key's words mixed by multiplications.
std::size_t FinalCodeMemo::SlotOf(const Key& key) {
  std::uint64_t hash = key.head_ * 0x9E3779B97F4A7C15u + (key.tail_ + key.size_) * 0xC2B2AE3D27D4EB4Fu;
  // The shift leaves 11 bits, 0 to 2047, one value for each slot.
  return static_cast<std::size_t>(hash >> 53) & (kSlots - 1);
}

std::optional<std::span<const std::uint8_t>> FinalCodeMemo::Recall(const Key& key) const {
  if (!key.Usable()) return std::nullopt;
  const Slot& slot = slots_[SlotOf(key)];
  // Different texts can share a slot; comparing the whole key turns that into a miss.
  if (!(slot.key == key)) return std::nullopt;
  return std::span<const std::uint8_t>(slot.code.data(), slot.codeSize);
}

void FinalCodeMemo::Remember(const Key& key, const Code& code) {
  if (!key.Usable() || !code.Final() || code.Size() > kCodeBytes) return;
  Slot& slot = slots_[SlotOf(key)];
  slot.key = key;
  slot.codeSize = static_cast<std::uint8_t>(code.Size());
  std::memcpy(slot.code.data(), code.Bytes().data(), code.Size());
}

}  // namespace tevron
