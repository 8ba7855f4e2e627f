#include "symbols/symbol_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/text.h"

namespace tevron {
namespace {

// The two words mixed by multiplications, which do not wait on one
// another as a character-by-character hash would.
std::uint32_t HashName(const PackedName& name) {
  std::uint64_t hash = name.Head() * 0x9E3779B97F4A7C15u + std::uint64_t{name.Tail()} * 0xC2B2AE3D27D4EB4Fu;
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9u;
  return static_cast<std::uint32_t>(hash >> 32);
}

const SymbolEntry kEmptyEntry{};

}  // namespace

// The words are built in registers and stored whole: single characters
// stored one by one would stall the wide loads that hash and compare them.
PackedName::PackedName(std::string_view name) {
  std::size_t length = std::min(name.size(), kSymbolNameLength);
  std::uint64_t head = LittleWord(name.data(), std::min<std::size_t>(length, 8));
  auto tail = static_cast<std::uint32_t>(length << 16);
  if (length > 8) tail |= static_cast<std::uint32_t>(LittleWord(name.data() + 8, length - 8));
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(characters_.data(), &head, sizeof head);
    std::memcpy(characters_.data() + 8, &tail, sizeof tail);
  } else {
    for (std::size_t k = 0; k < 8; ++k) characters_[k] = static_cast<char>(head >> (8 * k));
    for (std::size_t k = 0; k < 4; ++k) characters_[8 + k] = static_cast<char>(tail >> (8 * k));
  }
}

NameKey::NameKey(std::string_view name, bool canMatch)
    : name_(name), hash_(HashName(name_)), canMatch_(canMatch) {}

NameKey::NameKey(const PackedName& name) : name_(name), hash_(HashName(name_)), canMatch_(true) {}

SymbolTable::SymbolTable(ErrorCode fullError)
    : fullError_(fullError),
      entries_(new SymbolEntry[kSymbolCapacity]),
      index_(new std::uint16_t[kIndexSize]()) {}

std::size_t SymbolTable::IndexSlot(const NameKey& key) const {
  std::size_t slot = key.Hash() & (kIndexSize - 1);
  for (std::uint16_t held; (held = index_[slot]) != 0; slot = (slot + 1) & (kIndexSize - 1)) {
    if (entries_[held - 1].name == key.Packed()) break;
  }
  return slot;
}

std::size_t SymbolTable::NumberOf(const NameKey& key) const {
  if (!key.CanMatch() || count_ == 0) return 0;
  return index_[IndexSlot(key)];
}

void SymbolTable::Append(const NameKey& key, std::uint16_t value) { AppendAt(Locate(key), key, value); }

SymbolTable::Place SymbolTable::Locate(const NameKey& key) const {
  std::size_t slot = IndexSlot(key);
  return {slot, key.CanMatch() ? std::size_t{index_[slot]} : 0};
}

void SymbolTable::AppendAt(const Place& place, const NameKey& key, std::uint16_t value) {
  if (count_ == kSymbolCapacity) throw FatalError(fullError_);
  SymbolEntry& entry = entries_[count_];
  entry.name = key.Packed();
  entry.value = value;
  ++count_;
  // An earlier entry of the same name stays the one that is found.
  if (index_[place.slot_] == 0) index_[place.slot_] = static_cast<std::uint16_t>(count_);
}

const SymbolEntry& SymbolTable::EntryNumbered(std::size_t number) const {
  if (number == 0 || number > count_) return kEmptyEntry;
  return entries_[number - 1];
}

}  // namespace tevron
