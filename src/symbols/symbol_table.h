// The two name tables: EQU constants and code labels. Each is a fixed array
// of 5000 entries filled in order and never changed once appended; a name
// keeps its first 10 characters. A hash index beside the array finds the
// first entry of a name without scanning the table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"

namespace tevron {

inline constexpr std::size_t kSymbolNameLength = 10;
inline constexpr std::size_t kSymbolCapacity = 5000;

struct SymbolEntry {
  std::uint8_t nameLength = 0;
  char name[kSymbolNameLength] = {};
  std::uint16_t value = 0;

  std::string_view Name() const { return {name, nameLength}; }
};

class SymbolTable {
 public:
  // `fullError` is raised by the append that would pass the capacity.
  explicit SymbolTable(ErrorCode fullError);

  std::size_t Count() const { return count_; }

  // The value of the first entry whose name equals `name` exactly (a name
  // longer than 10 characters never matches).
  std::optional<std::uint16_t> Find(std::string_view name) const;

  // Stores the name, cut to 10 characters, with its value.
  void Append(std::string_view name, std::uint16_t value);

  // Entry number `slot`, counted from 1; slots beyond the count read as zero.
  const SymbolEntry& Entry(std::size_t slot) const;

 private:
  static constexpr std::size_t kIndexSize = 8192;  // a power of two above the capacity

  std::size_t IndexSlot(std::string_view name) const;

  ErrorCode fullError_;
  std::unique_ptr<SymbolEntry[]> entries_;
  // Positions into entries_ plus 1; 0 marks a free slot.
  std::unique_ptr<std::uint16_t[]> index_;
  std::size_t count_ = 0;
};

struct SymbolTables {
  SymbolTable equs{ErrorCode::kTooManyEqus};
  SymbolTable labels{ErrorCode::kTooManyLabels};
  // How many EQU entries came from the definition file; the source's own
  // follow them in source order.
  std::size_t definitionEquCount = 0;
  // Pass 2 pairs each EQU line with its entry by counting from here.
  std::size_t equListCursor = 0;
};

// A name used as an operand: the key is its first 10 characters.
std::optional<std::uint16_t> LookupEqu(const SymbolTables& tables, std::string_view name);
std::optional<std::uint16_t> LookupLabel(const SymbolTables& tables, std::string_view name);

}  // namespace tevron
