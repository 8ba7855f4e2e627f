// Where each name of a program is defined and used, as pass 1 meets them:
// the symbol table file, the debug file and the language server read it.
// A use is noted with the way its operand looks names up and resolved only
// once every name is known, so that it names the entry pass 2 finds (a
// code address that pass 1 met before its label, or before an EQU of the
// same name, included).
#pragma once

#include <compare>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevron {

enum class SymbolKind : std::uint8_t {
  kLabel,
  kEqu,         // of the source or of its included file
  kDefinition,  // an EQU of the CPU definition file
};

// The tables an operand's name is looked up in, in order.
enum class NameRule : std::uint8_t {
  kEqu,           // a byte operand, a DB or DW item, an EQU value, an ORG operand
  kEquThenLabel,  // a code address: LJMP, LCALL, AJMP, ACALL, MOV DPTR,#
  kLabel,         // the target of a relative jump
};

struct SourcePlace {
  std::uint32_t file = 0;  // the file's number among CrossReference::Files()
  std::uint32_t line = 0;  // counted from 1 in that file
  auto operator<=>(const SourcePlace&) const = default;
};

// One way the source writes a name, with every line it stands on.
struct Spelling {
  std::string_view text;
  std::vector<SourcePlace> places;
};

struct CrossReferencedName {
  std::string_view name;  // the first 10 characters, which is all that counts
  SymbolKind kind = SymbolKind::kLabel;
  std::uint16_t value = 0;
  SourcePlace definition;
  std::vector<SourcePlace> uses;  // in the order pass 1 met them
  // The definition's spelling first, then the others in the order met.
  std::vector<Spelling> spellings;

  bool Used() const { return !uses.empty(); }
};

// A line that makes code, and where its bytes stand.
struct CodeLine {
  SourcePlace place;
  std::uint16_t address = 0;
  std::uint8_t size = 0;
};

class CrossReference {
 public:
  // What is kept besides the labels: the uses and the EQUs (for the
  // symbol table and the language server), the lines that make code (for
  // the debug file).
  struct Kept {
    bool uses = true;
    bool codeLines = true;
  };
  CrossReference() : CrossReference(Kept{}) {}
  explicit CrossReference(Kept kept);

  // What pass 1 and the definition file reader call, for the line being
  // handled, which AtLine names first.
  void AtLine(std::string_view file, std::size_t line);
  // `name` is the table's key, `spelling` the name as written.
  void Define(SymbolKind kind, std::string_view name, std::string_view spelling, std::uint16_t value);
  void Use(std::string_view spelling, NameRule rule);
  void Code(std::int32_t address, std::size_t size);

  // What the writers read once pass 1 is over.
  const std::vector<std::string>& Files() const { return files_; }
  // Every name, sorted by name (a label before an EQU of the same name),
  // each use resolved to the entry its lookup finds.
  std::vector<CrossReferencedName> Names() const;
  // The same names one at a time, so that a program at the limits never
  // holds them all at once; `visit` sees each in a reused record.
  void ForEachName(const std::function<void(const CrossReferencedName&)>& visit) const;
  // Every name as defined, in the order defined, without its uses.
  void ForEachDefinition(
      const std::function<void(SymbolKind, std::string_view name, std::uint16_t value, SourcePlace)>& visit) const;
  const std::vector<CodeLine>& CodeLines() const { return codeLines_; }

 private:
  // Every text noted once, by number; a few bytes each, for a program at
  // the limits holds thousands.
  class Texts {
   public:
    std::uint32_t Intern(std::string_view text);
    // The text's number plus 1, or 0 when it was never noted.
    std::uint32_t Find(std::string_view text) const;
    std::string_view Text(std::uint32_t number) const {
      return {characters_.data() + starts_[number], starts_[number + 1] - starts_[number]};
    }
    std::size_t Count() const { return starts_.size() - 1; }

   private:
    std::size_t SlotOf(std::string_view text) const;
    void Grow();

    std::string characters_;
    std::vector<std::uint32_t> starts_{0};
    // Number + 1, 0 when free; room from the start for the names of a
    // program at the limits, which would otherwise be placed again as the
    // table grows.
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(16384);
  };

  struct Definition {
    std::uint32_t name;
    std::uint32_t spelling;
    SourcePlace place;
    std::uint16_t value;
    SymbolKind kind;
  };
  struct NoteOfUse {
    std::uint32_t spelling;
    std::uint32_t line;
    std::uint16_t file;
    NameRule rule;
  };

  std::vector<std::uint32_t> NameOrder() const;
  // The definition each use finds, -1 for none.
  std::vector<std::int32_t> ResolveUses() const;

  Kept kept_;
  std::vector<std::string> files_;
  SourcePlace place_;
  Texts texts_;
  std::vector<Definition> definitions_;
  std::vector<NoteOfUse> uses_;
  std::vector<CodeLine> codeLines_;
};

}  // namespace tevron
