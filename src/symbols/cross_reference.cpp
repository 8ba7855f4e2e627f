#include "symbols/cross_reference.h"

#include <algorithm>

#include "common/text.h"
#include "symbols/symbol_table.h"

namespace tevron {
namespace {

// A few words of the text mixed by multiplications; most texts are names
// of at most ten characters, two words.
std::uint64_t HashText(std::string_view text) {
  std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15u;
  for (std::size_t at = 0; at < text.size(); at += 8) {
    std::uint64_t word = LittleWord(text.data() + at, std::min<std::size_t>(8, text.size() - at));
    hash = (hash ^ word) * 0xC2B2AE3D27D4EB4Fu;
  }
  return hash ^ (hash >> 29);
}

std::string_view NameOf(std::string_view spelling) { return spelling.substr(0, kSymbolNameLength); }

bool InEquTable(SymbolKind kind) { return kind != SymbolKind::kLabel; }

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
  // At most three quarters full, so that probes stay short.
  if (4 * Count() > 3 * slots_.size()) Grow();
  return number;
}

std::uint32_t CrossReference::Texts::Find(std::string_view text) const { return slots_[SlotOf(text)]; }

// Room for a program at the limits, reserved whole: a vector that grows
// holds its old and its new block at once, while pages reserved and never
// written take no memory.
CrossReference::CrossReference(Kept kept) : kept_(kept) {
  constexpr std::size_t kStatements = 65536;  // every statement has a byte at least
  definitions_.reserve(2 * kSymbolCapacity);
  if (kept_.uses) uses_.reserve(kStatements);
  if (kept_.codeLines) codeLines_.reserve(kStatements);
}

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
  // Without the uses only the labels count: the debug file's functions.
  if (!kept_.uses && kind != SymbolKind::kLabel) return;
  std::uint32_t number = texts_.Intern(name);
  // Mostly the name is written as it counts.
  definitions_.push_back({number, spelling == name ? number : texts_.Intern(spelling), place_, value, kind});
}

void CrossReference::Use(std::string_view spelling, NameRule rule) {
  if (!kept_.uses) return;
  uses_.push_back({texts_.Intern(spelling), place_.line, static_cast<std::uint16_t>(place_.file), rule});
}

void CrossReference::Code(std::int32_t address, std::size_t size) {
  if (kept_.codeLines && size != 0) codeLines_.push_back({place_, static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(size)});
}

std::vector<std::int32_t> CrossReference::ResolveUses() const {
  // Each table's first entry of a name is the one found, as in the tables.
  std::vector<std::int32_t> equOf(texts_.Count(), -1);
  std::vector<std::int32_t> labelOf(texts_.Count(), -1);
  for (std::size_t k = 0; k < definitions_.size(); ++k) {
    const Definition& definition = definitions_[k];
    std::int32_t& entry = InEquTable(definition.kind) ? equOf[definition.name] : labelOf[definition.name];
    if (entry < 0) entry = static_cast<std::int32_t>(k);
  }
  std::vector<std::int32_t> found;
  found.reserve(uses_.size());
  for (const NoteOfUse& use : uses_) {
    // A spelling of at most ten characters is its own name, already noted.
    std::string_view spelling = texts_.Text(use.spelling);
    std::uint32_t name = spelling.size() <= kSymbolNameLength ? use.spelling + 1 : texts_.Find(NameOf(spelling));
    std::int32_t equ = name == 0 ? -1 : equOf[name - 1];
    std::int32_t label = name == 0 ? -1 : labelOf[name - 1];
    switch (use.rule) {
      case NameRule::kEqu: found.push_back(equ); break;
      case NameRule::kEquThenLabel: found.push_back(equ >= 0 ? equ : label); break;
      case NameRule::kLabel: found.push_back(label); break;
    }
  }
  return found;
}

void CrossReference::ForEachName(const std::function<void(const CrossReferencedName&)>& visit) const {
  // The uses grouped by the definition they find, in the order met.
  std::vector<std::int32_t> found = ResolveUses();
  std::vector<std::uint32_t> firstUse(definitions_.size() + 1, 0);
  for (std::int32_t entry : found) {
    if (entry >= 0) ++firstUse[static_cast<std::size_t>(entry) + 1];
  }
  for (std::size_t k = 1; k < firstUse.size(); ++k) firstUse[k] += firstUse[k - 1];
  std::vector<std::uint32_t> grouped(firstUse.back());
  std::vector<std::uint32_t> next(firstUse.begin(), firstUse.end() - 1);
  for (std::size_t use = 0; use < found.size(); ++use) {
    if (found[use] >= 0) grouped[next[static_cast<std::size_t>(found[use])]++] = static_cast<std::uint32_t>(use);
  }
  found = {};
  next = {};
  CrossReferencedName name;
  // Spellings' place lists handed back for the next name, so that a
  // program at the limits does not allocate one per name.
  std::vector<std::vector<SourcePlace>> spare;
  // The spellings' text numbers, beside name.spellings: compared as numbers.
  std::vector<std::uint32_t> spellingNumbers;
  for (std::uint32_t k : NameOrder()) {
    const Definition& definition = definitions_[k];
    name.name = texts_.Text(definition.name);
    name.kind = definition.kind;
    name.value = definition.value;
    name.definition = definition.place;
    name.uses.clear();
    for (Spelling& spelling : name.spellings) {
      spelling.places.clear();
      spare.push_back(std::move(spelling.places));
    }
    name.spellings.clear();
    spellingNumbers.clear();
    auto note = [&](std::uint32_t text, SourcePlace place) {
      auto known = std::find(spellingNumbers.begin(), spellingNumbers.end(), text);
      auto at = static_cast<std::size_t>(known - spellingNumbers.begin());
      if (known == spellingNumbers.end()) {
        spellingNumbers.push_back(text);
        name.spellings.push_back(Spelling{texts_.Text(text), {}});
        if (!spare.empty()) {
          name.spellings.back().places = std::move(spare.back());
          spare.pop_back();
        }
      }
      name.spellings[at].places.push_back(place);
    };
    note(definition.spelling, definition.place);
    for (std::uint32_t at = firstUse[k]; at < firstUse[k + 1]; ++at) {
      const NoteOfUse& use = uses_[grouped[at]];
      SourcePlace place{use.file, use.line};
      name.uses.push_back(place);
      note(use.spelling, place);
    }
    visit(name);
  }
}

// The definitions sorted by name, then kind: by keys of whole words, the
// first eight characters most significant first, since a name has at most
// ten.
std::vector<std::uint32_t> CrossReference::NameOrder() const {
  struct Key {
    std::uint64_t head;
    std::uint32_t tail;  // the ninth and tenth characters, then the kind
    std::uint32_t number;
  };
  std::vector<Key> keys;
  keys.reserve(definitions_.size());
  for (std::size_t k = 0; k < definitions_.size(); ++k) {
    std::string_view name = texts_.Text(definitions_[k].name);
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    for (std::size_t at = 0; at < 8; ++at) {
      head = (head << 8) | (at < name.size() ? static_cast<unsigned char>(name[at]) : 0u);
    }
    for (std::size_t at = 8; at < kSymbolNameLength; ++at) {
      tail = (tail << 8) | (at < name.size() ? static_cast<unsigned char>(name[at]) : 0u);
    }
    tail = (tail << 8) | static_cast<std::uint32_t>(definitions_[k].kind);
    keys.push_back({head, tail, static_cast<std::uint32_t>(k)});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.tail != b.tail) return a.tail < b.tail;
    return a.number < b.number;
  });
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  for (const Key& key : keys) order.push_back(key.number);
  return order;
}

std::vector<CrossReferencedName> CrossReference::Names() const {
  std::vector<CrossReferencedName> names;
  names.reserve(definitions_.size());
  ForEachName([&](const CrossReferencedName& name) { names.push_back(name); });
  return names;
}

void CrossReference::ForEachDefinition(
    const std::function<void(SymbolKind, std::string_view, std::uint16_t, SourcePlace)>& visit) const {
  for (const Definition& definition : definitions_) {
    visit(definition.kind, texts_.Text(definition.name), definition.value, definition.place);
  }
}

}  // namespace tevron
