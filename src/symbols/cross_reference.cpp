#include "symbols/cross_reference.h"

#include <algorithm>
#include <tuple>

#include "symbols/symbol_table.h"

namespace tevron {
namespace {

std::uint64_t HashText(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return hash;
}

std::string_view NameOf(std::string_view spelling) { return spelling.substr(0, kSymbolNameLength); }

bool InEquTable(SymbolKind kind) { return kind != SymbolKind::kLabel; }

// The spelling's entry among the name's, added when new.
std::vector<SourcePlace>& PlacesOf(std::string_view spelling, CrossReferencedName& name) {
  for (Spelling& known : name.spellings) {
    if (known.text == spelling) return known.places;
  }
  return name.spellings.emplace_back(Spelling{spelling, {}}).places;
}

}  // namespace

std::size_t CrossReference::Texts::SlotOf(std::string_view text) const {
  std::size_t mask = slots_.size() - 1;
  std::size_t slot = HashText(text) & mask;
  while (slots_[slot] != 0 && Text(slots_[slot] - 1) != text) slot = (slot + 1) & mask;
  return slot;
}

void CrossReference::Texts::Grow() {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(old.size() * 2, 0);
  for (std::uint32_t held : old) {
    if (held != 0) slots_[SlotOf(Text(held - 1))] = held;
  }
}

std::uint32_t CrossReference::Texts::Intern(std::string_view text) {
  std::size_t slot = SlotOf(text);
  if (slots_[slot] != 0) return slots_[slot] - 1;
  auto number = static_cast<std::uint32_t>(Count());
  characters_.append(text);
  starts_.push_back(static_cast<std::uint32_t>(characters_.size()));
  slots_[slot] = number + 1;
  // At most half full, so that probes stay short.
  if (2 * Count() > slots_.size()) Grow();
  return number;
}

std::uint32_t CrossReference::Texts::Find(std::string_view text) const { return slots_[SlotOf(text)]; }

void CrossReference::AtLine(std::string_view file, std::size_t line) {
  if (files_.empty() || files_[place_.file] != file) {
    auto known = std::find(files_.begin(), files_.end(), file);
    place_.file = static_cast<std::uint32_t>(known - files_.begin());
    if (known == files_.end()) files_.emplace_back(file);
  }
  place_.line = static_cast<std::uint32_t>(line);
}

void CrossReference::Define(SymbolKind kind, std::string_view name, std::string_view spelling,
                            std::uint16_t value) {
  definitions_.push_back({texts_.Intern(name), texts_.Intern(spelling), place_, value, kind});
}

void CrossReference::Use(std::string_view spelling, NameRule rule) {
  uses_.push_back({texts_.Intern(spelling), place_.line, static_cast<std::uint16_t>(place_.file), rule});
}

void CrossReference::Code(std::int32_t address, std::size_t size) {
  if (size != 0) codeLines_.push_back({place_, static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(size)});
}

std::ptrdiff_t CrossReference::Resolve(const NoteOfUse& use, const std::vector<std::int32_t>& equOf,
                                       const std::vector<std::int32_t>& labelOf) const {
  std::uint32_t name = texts_.Find(NameOf(texts_.Text(use.spelling)));
  if (name == 0) return -1;
  std::int32_t equ = equOf[name - 1];
  std::int32_t label = labelOf[name - 1];
  switch (use.rule) {
    case NameRule::kEqu: return equ;
    case NameRule::kEquThenLabel: return equ >= 0 ? equ : label;
    case NameRule::kLabel: return label;
  }
  return -1;
}

std::vector<CrossReferencedName> CrossReference::Names() const {
  // Each table's first entry of a name is the one found, as in the tables.
  std::vector<std::int32_t> equOf(texts_.Count(), -1);
  std::vector<std::int32_t> labelOf(texts_.Count(), -1);
  std::vector<CrossReferencedName> names;
  names.reserve(definitions_.size());
  for (const Definition& definition : definitions_) {
    std::int32_t& entry = InEquTable(definition.kind) ? equOf[definition.name] : labelOf[definition.name];
    if (entry < 0) entry = static_cast<std::int32_t>(names.size());
    CrossReferencedName& name = names.emplace_back();
    name.name = texts_.Text(definition.name);
    name.kind = definition.kind;
    name.value = definition.value;
    name.definition = definition.place;
    PlacesOf(texts_.Text(definition.spelling), name).push_back(definition.place);
  }
  for (const NoteOfUse& use : uses_) {
    std::ptrdiff_t entry = Resolve(use, equOf, labelOf);
    if (entry < 0) continue;
    CrossReferencedName& name = names[static_cast<std::size_t>(entry)];
    SourcePlace place{use.file, use.line};
    name.uses.push_back(place);
    PlacesOf(texts_.Text(use.spelling), name).push_back(place);
  }
  std::stable_sort(names.begin(), names.end(), [](const CrossReferencedName& a, const CrossReferencedName& b) {
    return std::tie(a.name, a.kind) < std::tie(b.name, b.kind);
  });
  return names;
}

}  // namespace tevron
