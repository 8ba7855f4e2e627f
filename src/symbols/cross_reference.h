// Where each name of a program is defined and used, as pass 1 meets them:
// the symbol table file, the debug file and the language server read it.
// A use whose lookup has found an entry that no later line can change (an
// EQU, or a label for a relative jump) is noted with that entry; any other
// is noted with its name and the way its operand looks names up, and
// resolved only once every name is known, so that it names the entry pass
// 2 finds (a code address that pass 1 met before its label, or before an
// EQU of the same name, included).
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/block_chain.h"
#include "symbols/symbol_table.h"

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
  std::span<const SourcePlace> places;
};

// A name as CrossReference::ForEachName hands it over: the places are the
// cross-reference's own working copies, held only during the call.
struct CrossReferencedName {
  std::string_view name;  // the first 10 characters, which is all that counts
  SymbolKind kind = SymbolKind::kLabel;
  std::uint16_t value = 0;
  SourcePlace definition;
  std::span<const SourcePlace> uses;  // in the order pass 1 met them
  // The definition's spelling first, then the others in the order met.
  std::span<const Spelling> spellings;

  bool Used() const { return !uses.empty(); }
};

// A line that makes code, and where its bytes stand.
struct CodeLine {
  SourcePlace place;
  std::uint16_t address = 0;
  std::uint8_t size = 0;
};

// Bytes of code that follow one another, [start, end), and the size of the
// first line's.
struct CodeRun {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t firstSize = 0;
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
  // Names and values are the tables' own, read when the notes are: the
  // tables outlive the cross-reference. `locationCounter` is pass 1's,
  // which a code note reads where the code does not go on from the last
  // line's; it outlives the cross-reference's pass 1 too.
  CrossReference(const SymbolTables& symbols, Kept kept, const std::int32_t& locationCounter);

  // What pass 1 and the definition file reader call, for the line being
  // handled, which AtLine or ReadingSource names first. A line of the
  // definition file:
  void AtLine(std::string_view file, std::size_t line) {
    if (files_.empty() || files_[file_] != file) SwitchFile(file);
    ownLine_ = line;
    line_ = &ownLine_;
  }
  // The lines of the main source or of its included file from now on,
  // each at the number `lineNumber` holds when something is noted: their
  // reader counts them there. Pass 1 names the file only when it turns to
  // the other one, at an INCLUDE line and at the included file's end,
  // rather than at every line.
  void ReadingSource(std::string_view file, const std::size_t& lineNumber) {
    SwitchFile(file);
    line_ = &lineNumber;
  }
  // The entry just appended to the table of `kind`, with the name as
  // written; `cutFromSpelling` when the entry's name is that spelling cut
  // to ten characters (an EQU's declared word may have had a ":" dropped
  // from among them). Inline, as pass 1 defines thousands of names.
  void Define(SymbolKind kind, std::string_view spelling, bool cutFromSpelling = true) {
    bool label = kind == SymbolKind::kLabel;
    // Without the uses only the labels count: the debug file's functions.
    if (!kept_.uses && !label) return;
    // Mostly the name is written as the table keeps it, and no text is
    // noted: when it is cut from the spelling, the length alone tells.
    const SymbolTable& table = label ? symbols_.labels : symbols_.equs;
    bool spelledAsKept = cutFromSpelling ? spelling.size() <= kSymbolNameLength
                                         : spelling == table.Entries().back().Name();
    if (!spelledAsKept) definitions_.PutText(spelling);
    // Counted first, so that the note's far way is the last step, which
    // leaves the usual way nothing to save and restore around it.
    ++(label ? labelsDefined_ : equsDefined_);
    definitions_.Put(label ? kLabelDefined : kEquDefined, Line());
  }
  // `key` is the operand's, as its own lookup makes it; `spelling` the name
  // as written; `found` the number of the entry that lookup found in the
  // table its rule looks in first (the labels' for a relative jump, else
  // the EQUs'), 0 for none. Inline, as the operands of pass 1 use names
  // by the ten thousand: mostly one is spelt as the name the key keeps, a
  // few lines on from the last use, in the same file, and its note is
  // written right here; any other goes on out of line. Without the uses
  // kept their stream never opens the usual way, as the far way, which
  // asks, notes none.
  void Use(const NameKey& key, std::string_view spelling, NameRule rule, std::size_t found) {
    std::uint32_t line = Line();
    std::uint32_t on = uses_.LinesOn(line);
    if (spelling.size() > kSymbolNameLength || !uses_.Near(on)) [[unlikely]] {
      return UseOtherwise(key, spelling, rule, found);
    }
    ++useCount_;
    // An EQU found now is the one pass 2 finds; so is a label for a
    // relative jump. A code address that finds no EQU may find one of the
    // same name in pass 2, defined further down, before any label.
    if (found != 0) {
      return uses_.PutNearWithEntry(rule == NameRule::kLabel ? kUseOfLabel : kUseOfEqu, line, on,
                                    static_cast<std::uint32_t>(found - 1));
    }
    uses_.PutNearWithName(static_cast<std::uint8_t>(kPendingUse + static_cast<unsigned>(rule)), line, on, key.Packed());
  }
  // Inline, as pass 1 notes most lines' code this way: a few bytes right
  // after the last line's, where their size is the note's sort. The usual
  // way is open only while the code goes on where the last line's ended:
  // an ORG closes it (MovedFrom), and without the lines kept it never
  // opens, so that only the far way asks where the code stands: it reads
  // the location counter pass 1 counts.
  void Code(std::size_t size) {
    auto sort = static_cast<std::uint32_t>(size - 1);
    if (sort < kCodeOfMoreBytes - 1 && code_.TryPutNear(static_cast<std::uint8_t>(sort), Line())) [[likely]] return;
    CodeElsewhere(static_cast<std::uint16_t>(*counter_), size);
  }
  // An ORG moves the location counter on from `counter`.
  void MovedFrom(std::int32_t counter) {
    CodeEnds(counter);
    code_.CloseNear();
  }
  // Pass 1 is over with the location counter at `counter`, where the code
  // ends unless an ORG moved it on.
  void CodeEnds(std::int32_t counter) {
    if (!codeFollows_) return;
    codeEnd_ = static_cast<std::uint32_t>(counter);
    codeFollows_ = false;
  }

  // What the writers read once pass 1 is over.
  const std::vector<std::string>& Files() const { return files_; }
  // Every name, sorted by name (a label before an EQU of the same name),
  // each use resolved to the entry its lookup finds, one at a time:
  // `visit` sees each in a reused record. Inline, so that a writer of ten
  // thousand names builds each one's lines without a call per name.
  template <typename Visit>
  void ForEachName(Visit&& visit) const;
  // Every label as defined, in the order defined, without its uses, a
  // stretch of one file's at a time: `visit` takes their entries and the
  // file's number. Pass 1 defines the labels in the order their table
  // keeps them, so a stretch is a piece of the table, read in place.
  template <typename Visit>
  void ForEachLabelStretch(Visit&& visit) const;
  // Reads the lines that make code from the notes, in the order met.
  class CodeLineReader;
  CodeLineReader CodeLines() const;
  // The code's runs without a gap, in address order, as pass 1 met them:
  // the location counter never goes back.
  void ForEachCodeRun(const std::function<void(const CodeRun&)>& visit) const;
  // Whether a line of the file makes code.
  bool HasCodeIn(std::uint32_t file) const { return code_.HasNotesIn(file); }

 private:
  class NameWalk;
  class LabelReader;
  // Notes of one kind in the order pass 1 meets them: a byte of the
  // note's sort and of how many lines on from the last note of the same
  // stream it stands, then what the sort needs. A program at the limits
  // makes some 50 000 notes, most in two bytes, where records of fixed
  // size would take five times the room; each reader reads one stream.
  class NoteStream {
   public:
    static constexpr std::uint8_t kText = 6;  // a text for the note after it
    static constexpr std::uint8_t kFile = 7;  // the file the notes after it stand in

    // The notes after it stand in `file`. The next one goes the far way,
    // which marks where the file changes: the usual way asks only whether
    // it fits, and the first note is made the far way too.
    void MoveToFile(std::uint32_t file) {
      file_ = file;
      limit_ = at_;
    }
    // Inline, as pass 1 notes a line's code and uses with them: mostly
    // one byte each, written in place at `line` of the file the notes
    // stand in. The note leaves room in its block for what follows it.
    void Put(std::uint8_t sort, std::uint32_t line) {
      if (!TryPutNear(sort, line)) [[unlikely]] PutFar(sort, line);
    }
    // The usual way only: false, and nothing written, when the note must
    // go the far way. The byte is stored before the line, which the
    // compiler cannot tell apart from it.
    bool TryPutNear(std::uint8_t sort, std::uint32_t line) {
      std::uint32_t on = line - place_.line;
      if (on >= kEscapedLines || at_ >= limit_) return false;
      *at_++ = static_cast<std::uint8_t>(sort << kSortShift | on);
      place_.line = line;
      return true;
    }
    // The lines on from the last note to one at `line`, and whether a note
    // so far on may go the usual way: a few lines on, in the same file,
    // with room after it. Then, in one go, the
    // note with an entry's number after it (the tables hold too few
    // entries for a number of more than two bytes), or with a name as a
    // key packs it.
    std::uint32_t LinesOn(std::uint32_t line) const { return line - place_.line; }
    bool Near(std::uint32_t on) const { return on < kEscapedLines && at_ < limit_; }
    void PutNearWithEntry(std::uint8_t sort, std::uint32_t line, std::uint32_t on, std::uint32_t entry) {
      static_assert(kSymbolCapacity <= std::size_t{1} << 14);
      std::uint8_t* at = PutNear(sort, line, on);
      if (entry < 0x80) {
        at[1] = static_cast<std::uint8_t>(entry);
        at_ = at + 2;
        return;
      }
      at[1] = static_cast<std::uint8_t>(entry | 0x80);
      at[2] = static_cast<std::uint8_t>(entry >> 7);
      at_ = at + 3;
    }
    void PutNearWithName(std::uint8_t sort, std::uint32_t line, std::uint32_t on, const PackedName& name) {
      std::uint8_t* at = PutNear(sort, line, on);
      std::memcpy(at + 1, &name, sizeof name);
      at_ = at + 1 + sizeof name;
    }
    // The next note goes the far way.
    void CloseNear() { limit_ = at_; }
    // A name as a key packs it, right after the note it belongs to, in
    // the room it left: read back as it stands, with no text to pack again.
    void PutName(const PackedName& name) {
      std::memcpy(at_, &name, sizeof name);
      at_ += sizeof name;
    }
    // At most two of them, right after the note they belong to, in the
    // room it left.
    void PutNumber(std::uint32_t value) {
      if (value < 0x80) {
        *at_++ = static_cast<std::uint8_t>(value);
        return;
      }
      PutLongNumber(value);
    }
    void PutText(std::string_view text);

    // Whether a note stands in the file. A file left holds the line of
    // its last note, and lines count from 1.
    bool HasNotesIn(std::uint32_t file) const {
      if (file == place_.file) return !blocks_.Empty();
      return file < fileLines_.size() && fileLines_[file] != 0;
    }

    static constexpr unsigned kSortShift = 5;
    // Lines on that a number after the first byte gives instead.
    static constexpr std::uint32_t kEscapedLines = 31;

    // For each first byte of a note, the lines on it gives when it is a
    // note of a sort below `sorts` that no number of lines follows, else
    // kNotUsual: a reader tells the usual note by one load, not two tests.
    static constexpr std::uint8_t kNotUsual = 0xFF;
    static constexpr std::array<std::uint8_t, 256> UsualLinesOn(std::uint8_t sorts) {
      std::array<std::uint8_t, 256> linesOn{};
      for (std::size_t head = 0; head < linesOn.size(); ++head) {
        std::size_t on = head & kEscapedLines;
        bool usual = head < std::size_t{sorts} << kSortShift && on != kEscapedLines;
        linesOn[head] = usual ? static_cast<std::uint8_t>(on) : kNotUsual;
      }
      return linesOn;
    }

    class Reader;

   private:
    // A number takes 5 bytes at most.
    static constexpr std::size_t kLongestNumber = 5;
    // What a note may have after it: two numbers, or a name.
    static constexpr std::size_t kRoomAfter = std::max(2 * kLongestNumber, sizeof(PackedName));

    void PutFar(std::uint8_t sort, std::uint32_t line);
    // The first byte of a note that may go the usual way, where the next
    // byte goes: the caller writes what follows it and moves on.
    std::uint8_t* PutNear(std::uint8_t sort, std::uint32_t line, std::uint32_t on) {
      std::uint8_t* at = at_;
      *at = static_cast<std::uint8_t>(sort << kSortShift | on);
      place_.line = line;
      return at;
    }
    // In the room made for the note the number belongs to.
    void PutLongNumber(std::uint32_t value);
    // Makes room for a note of `size` bytes in the last block.
    void MakeRoom(std::size_t size) {
      if (static_cast<std::size_t>(end_ - at_) < size) StartBlock(size);
    }
    void StartBlock(std::size_t size);
    void PutByte(std::uint8_t byte) { *at_++ = byte; }

    BlockChain<std::uint8_t> blocks_;  // none holds a note across two; the last is being written
    // Where the next byte goes in the last block, and its end. Before the
    // first note all are null, so that the first note is written as one
    // in a file of its own.
    std::uint8_t* at_ = nullptr;
    std::uint8_t* end_ = nullptr;
    std::uint8_t* limit_ = nullptr;  // a note that starts before it has room for what follows it
    SourcePlace place_;      // of the last note
    std::uint32_t file_ = 0;  // the file the next note stands in
    std::vector<std::uint32_t> fileLines_;  // the last line in each file left
  };

  // The sorts of the notes of uses; the pending ones are names no entry
  // was found for for good yet, one sort per rule, each with its name.
  static constexpr std::uint8_t kUseOfEqu = 0;
  static constexpr std::uint8_t kUseOfLabel = 1;
  static constexpr std::uint8_t kPendingUse = 2;  // plus the rule
  // And of definitions.
  static constexpr std::uint8_t kLabelDefined = 0;
  static constexpr std::uint8_t kEquDefined = 1;


  void SwitchFile(std::string_view file);
  void UseOtherwise(const NameKey& key, std::string_view spelling, NameRule rule, std::size_t found);
  void CodeElsewhere(std::uint32_t at, std::size_t size);
  class Entries;
  // The uses as met, each with the entry it finds and where it stands.
  struct ResolvedUses;
  // Counts each entry's uses in `usesOf` too, and the uses that find none
  // as the uses of one entry more.
  ResolvedUses ResolveUses(std::span<std::uint32_t> usesOf) const;
  // Reads every note of `stream` in order, handing each to `usual` or
  // `other` with its sort, its place and its bytes after the first.
  template <typename Usual, typename Other>
  static void ReadNotes(const NoteStream& stream, Usual&& usual, Other&& other);
  std::vector<std::uint16_t> NameOrder(const Entries& entries) const;

  // The line things are noted at.
  std::uint32_t Line() const { return static_cast<std::uint32_t>(*line_); }

  const SymbolTables& symbols_;
  Kept kept_;
  std::vector<std::string> files_;
  std::uint32_t file_ = 0;  // the file things are noted in
  // The number of the line things are noted at, as its reader counts it,
  // or as the definition file's lines are named one by one.
  std::size_t ownLine_ = 0;
  const std::size_t* line_ = &ownLine_;
  // Where the last line's code ended; before the first, and without the
  // lines kept, no address. While the code follows on, the location
  // counter stands there, and codeEnd_ is told only when asked: at a
  // note the far way, at an ORG, at the END.
  static constexpr std::uint32_t kNoCode = 0xFFFFFFFF;
  std::uint32_t codeEnd_ = kNoCode;
  bool codeFollows_ = false;
  const std::int32_t* counter_;
  NoteStream definitions_;
  std::size_t labelsDefined_ = 0;
  std::size_t equsDefined_ = 0;
  NoteStream uses_;
  std::size_t useCount_ = 0;
  // The code of a line: a size below kCodeOfMoreBytes where the last
  // line's code ended as its sort, less 1; else the sort before it, then
  // the size, twice, plus 1 when the address that follows is not where the
  // last line's code ended.
  static constexpr std::uint32_t kCodeOfMoreBytes = 6;
  NoteStream code_;
  // Where the code goes on after a gap, which only an ORG makes, or
  // starts: each run's start, the end of the run before it (0 for none),
  // and its first line's size. The last run ends at codeEnd_.
  struct RunStart {
    std::uint16_t start;
    std::uint16_t endBefore;  // below 65536: code that reaches it ends the program
    std::uint8_t firstSize;
  };
  std::vector<RunStart> runStarts_;
};

// The lines that make code, in the order pass 1 met them, a stretch of
// one file's at a time: a program at the limits has tens of thousands,
// and each writer that reads them walks them in order, so none holds them
// all at once.
class CrossReference::CodeLineReader {
 public:
  CodeLineReader(CodeLineReader&&) noexcept;
  CodeLineReader& operator=(CodeLineReader&&) noexcept;
  ~CodeLineReader();

  // Starts the next stretch: gives its file, false at the end.
  bool NextStretch(std::uint32_t& file);
  // Hands `take` the stretch's next lines, at most `most`, each as a
  // CodeLine, in order. True when it stopped at `most`, so that more of
  // the stretch may follow.
  // Always inline: a writer's loop keeps what it changes in registers only
  // when it is one with the reader's.
  template <typename Take>
  [[gnu::always_inline]] inline bool TakeLines(std::size_t most, Take&& take);

  // For a writer whose own loop reads the usual notes (see TakeUsual):
  // the notes' bytes ahead in their block, none while a stretch's first
  // line waits, with the last line's number and where the next line's
  // code starts; then how many it read, and where they left the two.
  struct Ahead {
    std::span<const std::uint8_t> notes;
    std::uint32_t line;
    std::uint16_t address;
  };
  Ahead NotesAhead() const {
    if (pending_) return {{}, lineNumber_, codeEnd_};
    return {{ahead_, blockEnd_}, lineNumber_, codeEnd_};
  }
  void Read(std::size_t notes, std::uint32_t line, std::uint16_t address) {
    ahead_ += notes;
    lineNumber_ = line;
    codeEnd_ = address;
  }
  // A note's lines on when it is usual, else kNotUsual; and its code's size.
  static constexpr std::uint8_t kNotUsual = NoteStream::kNotUsual;
  static constexpr std::uint8_t UsualLinesOn(std::uint8_t note) { return kUsualCodeLinesOn[note]; }
  static constexpr std::uint32_t UsualSize(std::uint8_t note) { return (note >> NoteStream::kSortShift) + 1u; }
  // Whether the note at `note`, in a block up to `end`, is of a line of
  // more bytes right after the last, in two bytes, as most are; gives its
  // lines on and size. A reader past it reads two bytes.
  static bool InPlace(const std::uint8_t* note, const std::uint8_t* end, std::uint32_t& linesOn, std::uint32_t& size) {
    constexpr std::uint8_t kMoreBytes = (kCodeOfMoreBytes - 1) << NoteStream::kSortShift;
    std::uint8_t head = note[0];
    if ((head & ~NoteStream::kEscapedLines) != kMoreBytes || (head & NoteStream::kEscapedLines) == NoteStream::kEscapedLines ||
        end - note < 2 || note[1] >= 0x80 || (note[1] & 1) != 0) {
      return false;
    }
    linesOn = head & NoteStream::kEscapedLines;
    size = note[1] >> 1;
    return true;
  }

 private:
  friend class CrossReference;
  explicit CodeLineReader(const NoteStream& code);

  // Mostly a line's code is a few bytes right after the last's, in the
  // same file, noted in one byte: those are read here, inline, from the
  // bytes ahead in the notes' block. Gives how many lines.
  template <typename Take>
  std::size_t TakeUsual(std::size_t most, Take& take);
  // Any other note, read in full; false at the end.
  bool ReadNoted(CodeLine& line);
  void TakeUpAhead();

  // The usual code note: a line of fewer than kCodeOfMoreBytes bytes,
  // right after the last.
  static constexpr auto kUsualCodeLinesOn = NoteStream::UsualLinesOn(kCodeOfMoreBytes - 1);

  std::unique_ptr<NoteStream::Reader> notes_;
  // The notes' bytes ahead in their block, not yet read, and what the
  // lines they note follow from.
  const std::uint8_t* ahead_ = nullptr;
  const std::uint8_t* blockEnd_ = nullptr;
  std::uint32_t lineNumber_ = 0;
  std::uint16_t codeEnd_ = 0;  // where the next line's code starts unless its note says
  std::uint32_t file_ = 0;     // the stretch's
  // The line that starts the next stretch, read already.
  bool pending_ = false;
  CodeLine next_;
};

template <typename Take>
std::size_t CrossReference::CodeLineReader::TakeUsual(std::size_t most, Take& take) {
  // In locals: to the compiler, every byte `take` writes could change the
  // members.
  const std::uint8_t* at = ahead_;
  const std::uint8_t* const end = at + std::min(most, static_cast<std::size_t>(blockEnd_ - at));
  std::uint32_t number = lineNumber_;
  std::uint16_t address = codeEnd_;
  for (; at != end; ++at) {
    std::uint8_t note = *at;
    std::uint8_t on = kUsualCodeLinesOn[note];
    if (on == NoteStream::kNotUsual) break;
    number += on;
    auto size = static_cast<std::uint8_t>(UsualSize(note));
    take(CodeLine{{file_, number}, address, size});
    address = static_cast<std::uint16_t>(address + size);
  }
  auto taken = static_cast<std::size_t>(at - ahead_);
  ahead_ = at;
  lineNumber_ = number;
  codeEnd_ = address;
  return taken;
}

template <typename Take>
bool CrossReference::CodeLineReader::TakeLines(std::size_t most, Take&& take) {
  if (pending_ && most != 0) {
    take(next_);
    pending_ = false;
    --most;
  }
  for (;;) {
    most -= TakeUsual(most, take);
    if (most == 0) return true;
    CodeLine line;
    if (!ReadNoted(line)) return false;
    if (line.place.file != file_) [[unlikely]] {
      next_ = line;
      pending_ = true;
      return false;
    }
    take(line);
    --most;
  }
}

// The names in their order, each with its places: made once, all of
// them, then handed over one at a time.
class CrossReference::NameWalk {
 public:
  explicit NameWalk(const CrossReference& references);
  NameWalk(const NameWalk&) = delete;
  NameWalk& operator=(const NameWalk&) = delete;

  // Fills `name` with the next one; false after the last.
  bool Next(CrossReferencedName& name) {
    if (next_ == end_) return false;
    std::uint32_t entry = *next_++;
    std::uint8_t marks = marks_[entry];
    auto kind = static_cast<SymbolKind>(marks & kKindMarks);
    const SymbolEntry& held = kind != SymbolKind::kLabel ? equs_[entry] : labels_[entry - equs_.size()];
    std::span<const SourcePlace> places(places_.get() + starts_[entry], starts_[entry + 1] - starts_[entry]);
    name.name = held.Name();
    name.kind = kind;
    name.value = held.value;
    name.definition = places.front();
    name.uses = places.subspan(1);
    // Mostly the name is written one way, as the table keeps it.
    if ((marks & kSpelledOtherwise) == 0) [[likely]] {
      oneSpelling_ = {name.name, places};
      name.spellings = {&oneSpelling_, 1};
    } else {
      name.spellings = Spell(entry, name.name, places);
    }
    return true;
  }

 private:
  void PlaceUses(const ResolvedUses& uses, std::uint32_t count);
  void PlaceDefinitions(const NoteStream& definitions, std::uint32_t count);
  // Groups the places of a name written in more than one way by spelling.
  std::span<const Spelling> Spell(std::uint32_t entry, std::string_view name, std::span<const SourcePlace> places);

  std::span<const SymbolEntry> equs_;
  std::span<const SymbolEntry> labels_;
  // Each entry's number, EQUs first, labels after them.
  std::vector<std::uint16_t> order_;
  const std::uint16_t* next_ = nullptr;
  const std::uint16_t* end_ = nullptr;
  // Each entry's places in one stretch of places_, its definition first:
  // entry k's from starts_[k] to starts_[k + 1].
  std::vector<std::uint32_t> starts_;
  struct FreePlaces {
    void operator()(SourcePlace* places) const { ::operator delete(places); }
  };
  std::unique_ptr<SourcePlace[], FreePlaces> places_;
  // The rare spelling that is not the table's name, by its place's slot.
  std::vector<std::pair<std::uint32_t, std::string_view>> spelt_;
  // Each entry's kind, and whether it has such a spelling: one load per
  // name tells both.
  static constexpr std::uint8_t kKindMarks = 3;
  static constexpr std::uint8_t kSpelledOtherwise = 4;
  static_assert(static_cast<unsigned>(SymbolKind::kDefinition) <= kKindMarks);
  std::vector<std::uint8_t> marks_;
  Spelling oneSpelling_;
  std::vector<Spelling> spellings_;
  std::vector<std::vector<SourcePlace>> spellingPlaces_;
};

// Reads the labels as defined a stretch of one file's at a time.
class CrossReference::LabelReader {
 public:
  explicit LabelReader(const CrossReference& references);
  LabelReader(const LabelReader&) = delete;
  LabelReader& operator=(const LabelReader&) = delete;
  ~LabelReader();

  // The next stretch's labels and file; false at the end.
  bool NextStretch(std::span<const SymbolEntry>& labels, std::uint32_t& file);

 private:
  // The usual definition: of a label or an EQU, in one byte; and of an
  // EQU only.
  static constexpr auto kUsualDefinitionLinesOn = NoteStream::UsualLinesOn(kEquDefined + 1);
  static constexpr auto kUsualEquLinesOn = [] {
    std::array<std::uint8_t, 256> linesOn = kUsualDefinitionLinesOn;
    for (std::size_t head = 0; head < linesOn.size(); ++head) {
      if (head >> NoteStream::kSortShift == kLabelDefined) linesOn[head] = NoteStream::kNotUsual;
    }
    return linesOn;
  }();

  static void CountDefinitions(const std::uint8_t*& at, const std::uint8_t* end, std::uint32_t& lines,
                               std::size_t& labels);

  std::span<const SymbolEntry> labels_;
  std::unique_ptr<NoteStream::Reader> notes_;
  std::size_t read_ = 0;  // labels read so far
  // Whether the label read last starts the next stretch.
  bool pending_ = false;
};

template <typename Visit>
void CrossReference::ForEachLabelStretch(Visit&& visit) const {
  LabelReader reader(*this);
  std::span<const SymbolEntry> labels;
  for (std::uint32_t file = 0; reader.NextStretch(labels, file);) visit(labels, file);
}

template <typename Visit>
void CrossReference::ForEachName(Visit&& visit) const {
  NameWalk names(*this);
  CrossReferencedName name;
  while (names.Next(name)) visit(std::as_const(name));
}

}  // namespace tevron
