#include "symbols/symbol_table.h"

#include <cstring>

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

SymbolTable::SymbolTable(ErrorCode fullError)
    : fullError_(fullError),
      entries_(new SymbolEntry[kSymbolCapacity]()),
      index_(new std::uint16_t[kIndexSize]()) {}

std::size_t SymbolTable::IndexSlot(std::string_view name) const {
  std::size_t slot = HashName(name) & (kIndexSize - 1);
  while (index_[slot] != 0 && entries_[index_[slot] - 1].Name() != name) {
    slot = (slot + 1) & (kIndexSize - 1);
  }
  return slot;
}

std::optional<std::uint16_t> SymbolTable::Find(std::string_view name) const {
  if (name.size() > kSymbolNameLength) return std::nullopt;
  std::uint16_t position = index_[IndexSlot(name)];
  if (position == 0) return std::nullopt;
  return entries_[position - 1].value;
}

void SymbolTable::Append(std::string_view name, std::uint16_t value) {
  if (count_ == kSymbolCapacity) throw FatalError(fullError_);
  name = name.substr(0, kSymbolNameLength);
  SymbolEntry& entry = entries_[count_];
  entry.nameLength = static_cast<std::uint8_t>(name.size());
  std::memcpy(entry.name, name.data(), name.size());
  entry.value = value;
  ++count_;
  // An earlier entry of the same name stays the one that is found.
  std::size_t slot = IndexSlot(name);
  if (index_[slot] == 0) index_[slot] = static_cast<std::uint16_t>(count_);
}

const SymbolEntry& SymbolTable::Entry(std::size_t slot) const {
  if (slot == 0 || slot > kSymbolCapacity) return kEmptyEntry;
  return entries_[slot - 1];
}

std::optional<std::uint16_t> LookupEqu(const SymbolTables& tables, std::string_view name) {
  return tables.equs.Find(name.substr(0, kSymbolNameLength));
}

std::optional<std::uint16_t> LookupLabel(const SymbolTables& tables, std::string_view name) {
  return tables.labels.Find(name.substr(0, kSymbolNameLength));
}

}  // namespace tevron
