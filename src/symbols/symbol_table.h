// The two name tables: EQU constants and code labels. Each is a fixed array
// of 5000 entries filled in order and never changed once appended; a name
// keeps its first 10 characters. A hash index beside the array finds the
// first entry of a name without scanning the table.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/error.h"
#include "common/text.h"

namespace tevron {

inline constexpr std::size_t kSymbolNameLength = 10;
inline constexpr std::size_t kSymbolCapacity = 5000;

// A name of at most 10 characters, zero behind them, so that two names
// compare and hash as two words rather than character by character: the
// first eight characters, then the last two with the length.
class PackedName {
 public:
  PackedName() = default;
  // The first 10 characters of `name`. The words are built in registers
  // and stored whole: single characters stored one by one would stall the
  // wide loads that hash and compare them. Inline, as every name looked up
  // is packed.
  explicit PackedName(std::string_view name) {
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

  std::string_view View() const {
    return {characters_.data(), static_cast<unsigned char>(characters_[kSymbolNameLength])};
  }
  // Character `at` of the first 10, 0 beyond the name.
  unsigned char At(std::size_t at) const { return static_cast<unsigned char>(characters_[at]); }
  std::uint64_t Head() const { return Load<std::uint64_t>(0); }
  std::uint32_t Tail() const { return Load<std::uint32_t>(8); }
  bool operator==(const PackedName& other) const { return Head() == other.Head() && Tail() == other.Tail(); }

 private:
  template <typename Word>
  Word Load(std::size_t at) const {
    Word word;
    std::memcpy(&word, characters_.data() + at, sizeof word);
    return word;
  }

  // The characters, the length, a zero. Left unset by default: the
  // table's array is written before it is read.
  std::array<char, 12> characters_;
};

// Plain data, sixteen bytes, so that four share a cache line and none
// straddles two: the table's array is written before it is read.
struct alignas(16) SymbolEntry {
  PackedName name;
  std::uint16_t value;

  std::string_view Name() const { return name.View(); }
};

// A name as the tables key it, hashed once so that one key serves a lookup
// in both tables. Every lookup and every entry goes through one, so that
// each call says which of the two rules it follows.
class NameKey {
 public:
  // A name used as an operand or a label: its first 10 characters count.
  static NameKey Cut(std::string_view name) { return NameKey(name.substr(0, kSymbolNameLength), true); }
  // A name that must match in full: one longer than 10 characters matches
  // no entry.
  static NameKey Exact(std::string_view name) { return NameKey(name, name.size() <= kSymbolNameLength); }
  // A name as a key cut it before.
  static NameKey OfPacked(const PackedName& name) { return NameKey(name); }

  std::string_view Name() const { return name_.View(); }
  const PackedName& Packed() const { return name_; }
  std::uint32_t Hash() const { return hash_; }
  bool CanMatch() const { return canMatch_; }

 private:
  NameKey(std::string_view name, bool canMatch) : name_(name), hash_(HashOf(name_)), canMatch_(canMatch) {}
  explicit NameKey(const PackedName& name) : name_(name), hash_(HashOf(name_)), canMatch_(true) {}

  // The two words mixed by multiplications, which do not wait on one
  // another as a character-by-character hash would.
  static std::uint32_t HashOf(const PackedName& name) {
    std::uint64_t hash = name.Head() * 0x9E3779B97F4A7C15u + std::uint64_t{name.Tail()} * 0xC2B2AE3D27D4EB4Fu;
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::uint32_t>(hash >> 32);
  }

  PackedName name_;
  std::uint32_t hash_;
  bool canMatch_;
};

class SymbolTable {
 public:
  // `fullError` is raised by the append that would pass the capacity.
  explicit SymbolTable(ErrorCode fullError);

  std::size_t Count() const { return count_; }

  // The value of the first entry whose name is the key's. Inline, so that
  // callers test the position rather than an optional built in memory and
  // read back whole, which stalls on its two narrow stores.
  std::optional<std::uint16_t> Find(const NameKey& key) const {
    std::size_t number = NumberOf(key);
    if (number == 0) return std::nullopt;
    return ValueNumbered(number);
  }

  // The number of the first entry whose name is the key's, counted from
  // 1; 0 when no entry has its name. Inline, as every name an operand
  // uses is looked up.
  std::size_t NumberOf(const NameKey& key) const {
    if (!key.CanMatch() || count_ == 0) return 0;
    return index_[IndexSlot(key)];
  }

  // Stores the key's name, its first 10 characters, with its value.
  void Append(const NameKey& key, std::uint16_t value);

  // Where the key's name stands in the index, or would stand: one probe
  // that both tells whether a name is new and appends it.
  class Place {
   public:
    // The number of the first entry of the name, as NumberOf gives it.
    std::size_t Number() const { return number_; }

   private:
    friend class SymbolTable;
    Place(std::size_t slot, std::size_t number) : slot_(slot), number_(number) {}
    std::size_t slot_;
    std::size_t number_;
  };
  Place Locate(const NameKey& key) const {
    std::size_t slot = IndexSlot(key);
    return {slot, key.CanMatch() ? std::size_t{index_[slot]} : 0};
  }
  // Append, where nothing was appended since `place` was located for `key`.
  void AppendAt(const Place& place, const NameKey& key, std::uint16_t value);

  // The value of entry `number`, counted from 1, as NumberOf gives it.
  std::uint16_t ValueNumbered(std::size_t number) const { return entries_[number - 1].value; }
  // Every entry, in the order appended.
  std::span<const SymbolEntry> Entries() const { return {entries_.get(), count_}; }
  // The entry appended as number `number`, counted from 1; numbers beyond
  // the count read as an empty entry of value 0.
  const SymbolEntry& EntryNumbered(std::size_t number) const;

 private:
  // Three times the capacity: probes stay short, and their ends are
  // easier to foresee than in an index twice as full.
  static constexpr std::size_t kIndexSize = 16384;
  static_assert((kIndexSize & (kIndexSize - 1)) == 0, "the index is masked, so its size is a power of two");
  static_assert(kIndexSize > kSymbolCapacity, "a full table still leaves free slots to end every probe");
  static_assert(kSymbolCapacity < 65536, "a position fits a slot");

  // The slot that holds the key's name, or the free slot that ends its probe.
  std::size_t IndexSlot(const NameKey& key) const {
    std::size_t slot = key.Hash() & (kIndexSize - 1);
    for (std::uint16_t held; (held = index_[slot]) != 0; slot = (slot + 1) & (kIndexSize - 1)) {
      if (entries_[held - 1].name == key.Packed()) break;
    }
    return slot;
  }

  ErrorCode fullError_;
  std::unique_ptr<SymbolEntry[]> entries_;
  // The position into entries_ plus 1, 0 for a free slot.
  std::unique_ptr<std::uint16_t[]> index_;
  std::size_t count_ = 0;
};

struct SymbolTables {
  SymbolTable equs{ErrorCode::kTooManyEqus};
  SymbolTable labels{ErrorCode::kTooManyLabels};
  // How many EQU entries came from the definition file; the source's own
  // follow them in source order.
  std::size_t definitionEquCount = 0;
};

}  // namespace tevron
