/*
 * Appends name entries to a fixed array and points the hash index at the first entry of each name.
 */
#include "symbols/symbol_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/text.h"

namespace tevron {
namespace {

const SymbolEntry kEmptyEntry{};

}  // namespace

// The trailing () zeroes the index, since probes read slots before any append; the entries stay
// unset.
SymbolTable::SymbolTable(ErrorCode fullError)
    : fullError_(fullError),
      entries_(new SymbolEntry[kSymbolCapacity]),
      index_(new std::uint16_t[kIndexSize]()) {}

void SymbolTable::Append(const NameKey& key, std::uint16_t value) { AppendAt(Locate(key), key, value); }

void SymbolTable::AppendAt(const Place& place, const NameKey& key, std::uint16_t value) {
  if (count_ == kSymbolCapacity) throw FatalError(fullError_);
  SymbolEntry& entry = entries_[count_];
  entry.name = key.Packed();
  entry.value = value;
  // Raised before the index is written, so the first entry is stored as 1, never as the free mark
  // 0.
  ++count_;
  // An earlier entry of the same name stays the one that is found.
  if (index_[place.slot_] == 0) index_[place.slot_] = static_cast<std::uint16_t>(count_);
}

const SymbolEntry& SymbolTable::EntryNumbered(std::size_t number) const {
  if (number == 0 || number > count_) return kEmptyEntry;
  return entries_[number - 1];
}

}  // namespace tevron
