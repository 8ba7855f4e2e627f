#include "symbols/symbol_table.h"

#include <cstring>

#include "common/text.h"

namespace tevron {
namespace {

std::uint32_t HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

const SymbolEntry kEmptyEntry{};

}  // namespace

NameKey::NameKey(std::string_view name, bool canMatch) : name_(name), hash_(HashName(name)), canMatch_(canMatch) {}

SymbolTable::SymbolTable(ErrorCode fullError)
    : fullError_(fullError),
      entries_(new SymbolEntry[kSymbolCapacity]),
      index_(new std::uint16_t[kIndexSize]()) {}

std::size_t SymbolTable::IndexSlot(const NameKey& key) const {
  std::size_t slot = key.Hash() & (kIndexSize - 1);
  while (index_[slot] != 0 && !SameText(entries_[index_[slot] - 1].Name(), key.Name())) {
    slot = (slot + 1) & (kIndexSize - 1);
  }
  return slot;
}

std::optional<std::uint16_t> SymbolTable::Find(const NameKey& key) const {
  if (!key.CanMatch() || count_ == 0) return std::nullopt;
  std::uint16_t position = index_[IndexSlot(key)];
  if (position == 0) return std::nullopt;
  return entries_[position - 1].value;
}

void SymbolTable::Append(std::string_view name, std::uint16_t value) {
  if (count_ == kSymbolCapacity) throw FatalError(fullError_);
  NameKey key = NameKey::Cut(name);
  SymbolEntry& entry = entries_[count_];
  entry.nameLength = static_cast<std::uint8_t>(key.Name().size());
  std::memcpy(entry.name, key.Name().data(), key.Name().size());
  entry.value = value;
  ++count_;
  // An earlier entry of the same name stays the one that is found.
  std::size_t slot = IndexSlot(key);
  if (index_[slot] == 0) index_[slot] = static_cast<std::uint16_t>(count_);
}

const SymbolEntry& SymbolTable::EntryNumbered(std::size_t number) const {
  if (number == 0 || number > count_) return kEmptyEntry;
  return entries_[number - 1];
}

std::optional<std::uint16_t> LookupEqu(const SymbolTables& tables, std::string_view name) {
  return tables.equs.Find(NameKey::Cut(name));
}

std::optional<std::uint16_t> LookupLabel(const SymbolTables& tables, std::string_view name) {
  return tables.labels.Find(NameKey::Cut(name));
}

}  // namespace tevron
