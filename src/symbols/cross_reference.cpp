#include "symbols/cross_reference.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "common/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tevron {

void CrossReference::NoteStream::StartBlock(std::size_t size) {
  std::span<std::uint8_t> block = blocks_.Start(at_, size + kRoomAfter);
  at_ = block.data();
  end_ = at_ + block.size();
  // The next note goes the far way, which sets the limit: it may be the
  // first in a file the stream has moved to.
  limit_ = at_;
}

void CrossReference::NoteStream::PutLongNumber(std::uint32_t value) {
  for (; value >= 0x80; value >>= 7) PutByte(static_cast<std::uint8_t>(value | 0x80));
  PutByte(static_cast<std::uint8_t>(value));
}

void CrossReference::NoteStream::PutText(std::string_view text) {
  MakeRoom(1 + kLongestNumber + text.size());
  PutByte(kText << kSortShift);
  PutLongNumber(static_cast<std::uint32_t>(text.size()));
  // Mostly a name, of at most ten characters.
  PutShortText(reinterpret_cast<char*>(at_), text);
  at_ += text.size();
}

// A note in another file than the last, or further on than the first
// byte holds, or back (a file read again from its start): the lines on
// follow as a number, counted modulo 2^32 as line numbers are, so that
// going back is a long number and adds up again when read.
void CrossReference::NoteStream::PutFar(std::uint8_t sort, std::uint32_t line) {
  bool first = blocks_.Empty();
  // A file's mark and its number, the note and its lines on, and the
  // numbers after it.
  MakeRoom(2 * (1 + kLongestNumber) + kRoomAfter);
  limit_ = end_ - kRoomAfter;
  if (file_ != place_.file || first) {
    if (fileLines_.size() <= std::max(file_, place_.file)) fileLines_.resize(std::max(file_, place_.file) + 1, 0);
    fileLines_[place_.file] = place_.line;
    PutByte(kFile << kSortShift);
    PutLongNumber(file_);
    place_ = {file_, fileLines_[file_]};
  }
  std::uint32_t on = line - place_.line;
  place_.line = line;
  auto head = static_cast<std::uint8_t>(sort << kSortShift);
  if (on < kEscapedLines) {
    PutByte(static_cast<std::uint8_t>(head | on));
    return;
  }
  PutByte(static_cast<std::uint8_t>(head | kEscapedLines));
  PutLongNumber(on);
}

// Reads a stream back note by note, with the place of each and the text
// noted before it.
class CrossReference::NoteStream::Reader {
 public:
  explicit Reader(const NoteStream& stream) : stream_(&stream), fileLines_(stream.fileLines_.size(), 0) {
    EnterBlock(0);
  }

  // The next note's sort, false at the end. Mostly a note is one byte
  // after the last, in the same file, without a text.
  bool Next(std::uint8_t& sort) {
    textSize_ = 0;
    // The usual note first: one byte, a few lines on, told by one load.
    if (at_ != end_) [[likely]] {
      std::uint8_t head = *at_;
      std::uint8_t on = kUsualLinesOn[head];
      if (on != kNotUsual) [[likely]] {
        ++at_;
        sort = head >> kSortShift;
        place_.line += on;
        return true;
      }
    }
    return NextOtherwise(sort);
  }
  PackedName Name() {
    PackedName name;
    std::memcpy(&name, at_, sizeof name);
    at_ += sizeof name;
    return name;
  }
  std::uint32_t Number() {
    std::uint32_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
      std::uint8_t byte = *at_++;
      value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if (byte < 0x80) return value;
    }
  }
  // The bytes ahead in the block, for a reader that takes the usual
  // notes itself, and a step past so many of them, so many lines on.
  std::span<const std::uint8_t> Ahead() const { return {at_, end_}; }
  void Skip(std::size_t bytes, std::uint32_t lines) {
    at_ += bytes;
    place_.line += lines;
  }
  // Where the note stands; the text noted before it, empty when none.
  SourcePlace Place() const { return place_; }
  std::string_view Text() const { return {text_, textSize_}; }

  // The usual note: of a sort, not a text or a file's mark.
  static constexpr auto kUsualLinesOn = UsualLinesOn(kText);

 private:

  // A note further on, after a file's mark or a text, or in the next block.
  bool NextOtherwise(std::uint8_t& sort) {
    for (;;) {
      if (at_ == end_) {
        if (block_ + 1 >= stream_->blocks_.Count()) return false;
        EnterBlock(block_ + 1);
        continue;
      }
      std::uint8_t head = *at_++;
      sort = head >> kSortShift;
      if (sort < kText) {
        std::uint32_t on = head & kEscapedLines;
        place_.line += on == kEscapedLines ? Number() : on;
        return true;
      }
      if (sort == kFile) {
        fileLines_[place_.file] = place_.line;
        place_.file = Number();
        place_.line = fileLines_[place_.file];
      } else {
        std::uint32_t size = Number();
        text_ = reinterpret_cast<const char*>(at_);
        textSize_ = size;
        at_ += size;
      }
    }
  }
  void EnterBlock(std::size_t block) {
    block_ = block;
    if (block >= stream_->blocks_.Count()) return;
    std::span<const std::uint8_t> written = stream_->blocks_.Written(block, stream_->at_);
    at_ = written.data();
    end_ = at_ + written.size();
  }

  const NoteStream* stream_;  // a pointer, so that a reader may be saved and taken up again
  std::size_t block_ = 0;
  const std::uint8_t* at_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  SourcePlace place_;
  std::vector<std::uint32_t> fileLines_;
  // The text noted before the note, empty when none.
  const char* text_ = nullptr;
  std::size_t textSize_ = 0;
};

CrossReference::CrossReference(const SymbolTables& symbols, Kept kept, const std::int32_t& locationCounter)
    : symbols_(symbols), kept_(kept), counter_(&locationCounter) {}

void CrossReference::SwitchFile(std::string_view file) {
  auto known = std::find(files_.begin(), files_.end(), file);
  file_ = static_cast<std::uint32_t>(known - files_.begin());
  if (known == files_.end()) files_.emplace_back(file);
  for (NoteStream* stream : {&definitions_, &uses_, &code_}) stream->MoveToFile(file_);
}

[[gnu::noinline]] void CrossReference::UseOtherwise(const NameKey& key, std::string_view spelling, NameRule rule,
                                                    std::size_t found) {
  if (!kept_.uses) return;
  ++useCount_;
  // A spelling of at most ten characters is the name the key keeps.
  if (spelling.size() > kSymbolNameLength) uses_.PutText(spelling);
  if (found != 0) {
    uses_.Put(rule == NameRule::kLabel ? kUseOfLabel : kUseOfEqu, Line());
    uses_.PutNumber(static_cast<std::uint32_t>(found - 1));
    return;
  }
  uses_.Put(static_cast<std::uint8_t>(kPendingUse + static_cast<unsigned>(rule)), Line());
  uses_.PutName(key.Packed());
}

// Code of more bytes, or away from where the last line's ended, as the
// first line's is.
void CrossReference::CodeElsewhere(std::uint32_t at, std::size_t size) {
  if (!kept_.codeLines || size == 0) return;
  if (codeFollows_) codeEnd_ = at;
  bool moved = at != codeEnd_;
  code_.Put(kCodeOfMoreBytes - 1, Line());
  code_.PutNumber(static_cast<std::uint32_t>(size) << 1 | (moved ? 1u : 0u));
  if (moved) {
    code_.PutNumber(at);
    std::uint32_t endBefore = runStarts_.empty() ? 0 : codeEnd_;
    runStarts_.push_back({static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(endBefore),
                          static_cast<std::uint8_t>(size)});
  }
  codeEnd_ = at + static_cast<std::uint32_t>(size);
  codeFollows_ = true;
}

void CrossReference::ForEachCodeRun(const std::function<void(const CodeRun&)>& visit) const {
  for (std::size_t k = 0; k < runStarts_.size(); ++k) {
    std::uint32_t end = k + 1 < runStarts_.size() ? runStarts_[k + 1].endBefore : codeEnd_;
    visit({runStarts_[k].start, end, runStarts_[k].firstSize});
  }
}

CrossReference::CodeLineReader CrossReference::CodeLines() const { return CodeLineReader(code_); }

CrossReference::CodeLineReader::CodeLineReader(const NoteStream& code)
    : notes_(std::make_unique<NoteStream::Reader>(code)) {
  TakeUpAhead();
}

CrossReference::CodeLineReader::CodeLineReader(CodeLineReader&&) noexcept = default;
CrossReference::CodeLineReader& CrossReference::CodeLineReader::operator=(CodeLineReader&&) noexcept = default;
CrossReference::CodeLineReader::~CodeLineReader() = default;

bool CrossReference::CodeLineReader::NextStretch(std::uint32_t& file) {
  if (!pending_ && !ReadNoted(next_)) return false;
  pending_ = true;
  file = file_ = next_.place.file;
  return true;
}

// The notes' reader takes up where the usual notes read inline end.
void CrossReference::CodeLineReader::TakeUpAhead() {
  std::span<const std::uint8_t> ahead = notes_->Ahead();
  ahead_ = ahead.data();
  blockEnd_ = ahead.data() + ahead.size();
  lineNumber_ = notes_->Place().line;
}

bool CrossReference::CodeLineReader::ReadNoted(CodeLine& line) {
  NoteStream::Reader& notes = *notes_;
  notes.Skip(static_cast<std::size_t>(ahead_ - notes.Ahead().data()), lineNumber_ - notes.Place().line);
  std::uint8_t sort = 0;
  bool read = notes.Next(sort);
  if (read) {
    std::uint32_t size = sort + 1u;
    std::uint16_t address = codeEnd_;
    if (size == kCodeOfMoreBytes) {
      std::uint32_t noted = notes.Number();
      size = noted >> 1;
      if ((noted & 1) != 0) address = static_cast<std::uint16_t>(notes.Number());
    }
    line = {notes.Place(), address, static_cast<std::uint8_t>(size)};
    codeEnd_ = static_cast<std::uint16_t>(address + size);
  }
  TakeUpAhead();
  return read;
}

namespace {

// A number after a note, read from its bytes: mostly one byte or two, as
// an entry's number is.
std::uint32_t NoteNumber(const std::uint8_t*& at) {
  std::uint32_t value = at[0];
  if (value < 0x80) {
    ++at;
    return value;
  }
  // The first byte's mark taken off by a subtraction, which folds into
  // the addition of the second.
  std::uint32_t second = at[1];
  value = (second << 7) + value - 0x80;
  at += 2;
  if (second < 0x80) return value;
  value -= 0x80 << 7;
  for (unsigned shift = 14;; shift += 7) {
    std::uint8_t byte = *at++;
    value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
}

}  // namespace

template <typename Usual, typename Other>
void CrossReference::ReadNotes(const NoteStream& stream, Usual&& usual, Other&& other) {
  NoteStream::Reader notes(stream);
  for (;;) {
    // The usual notes ahead in the block, in locals: to the compiler,
    // whatever `usual` stores could change the reader.
    std::span<const std::uint8_t> ahead = notes.Ahead();
    const std::uint8_t* at = ahead.data();
    const std::uint8_t* const end = at + ahead.size();
    SourcePlace place = notes.Place();
    // Unrolled, as for each note the loop's own steps are a good part of
    // the work; so are the loops that place the uses and count the starts,
    // whose shorter bodies pay for unrolling further.
#pragma GCC unroll 4
    for (; at != end;) {
      std::uint8_t head = *at;
      std::uint8_t on = NoteStream::Reader::kUsualLinesOn[head];
      if (on == NoteStream::kNotUsual) break;
      ++at;
      place.line += on;
      usual(static_cast<std::uint8_t>(head >> NoteStream::kSortShift), on, place, at);
    }
    notes.Skip(static_cast<std::size_t>(at - ahead.data()), place.line - notes.Place().line);
    // Then the next one in full, wherever it stands.
    std::uint8_t sort = 0;
    if (!notes.Next(sort)) return;
    const std::uint8_t* after = notes.Ahead().data();
    at = after;
    other(sort, notes.Place(), notes.Text(), at);
    notes.Skip(static_cast<std::size_t>(at - after), 0);
  }
}

// Most uses stand a few lines on from the last one, in its file: one byte
// tells where. The others are marked with their place: the first, one in
// another file or far on, and one spelled longer than its name, with the
// spelling.
struct CrossReference::ResolvedUses {
  struct Marked {
    std::uint32_t use;
    SourcePlace place;
    std::string_view text;
  };
  // The entry each use finds: EQUs by index, labels after them, and for
  // none one entry more.
  std::unique_ptr<std::uint16_t[]> found;
  std::unique_ptr<std::uint8_t[]> linesOn;  // 0 for a marked use
  std::vector<Marked> marked;
};

CrossReference::ResolvedUses CrossReference::ResolveUses(std::span<std::uint32_t> usesOf) const {
  static_assert(2 * kSymbolCapacity < 0xFFFF, "an entry's number fits 16 bits, one for none beside them");
  auto equs = static_cast<std::uint32_t>(symbols_.equs.Count());
  auto none = static_cast<std::uint32_t>(equs + symbols_.labels.Count());
  ResolvedUses uses{std::make_unique_for_overwrite<std::uint16_t[]>(useCount_),
                    std::make_unique_for_overwrite<std::uint8_t[]>(useCount_), {}};
  std::uint16_t* found = uses.found.get();
  std::uint8_t* linesOn = uses.linesOn.get();
  auto resolve = [&](std::uint8_t sort, const std::uint8_t*& at) {
    std::uint32_t entry = 0;
    if (sort == kUseOfEqu) {
      entry = NoteNumber(at);
    } else if (sort == kUseOfLabel) {
      entry = equs + NoteNumber(at);
    } else {
      // A pending use's name, as the use's own lookup cut it.
      PackedName name;
      std::memcpy(&name, at, sizeof name);
      at += sizeof name;
      NameKey key = NameKey::OfPacked(name);
      auto rule = static_cast<NameRule>(sort - kPendingUse);
      std::size_t equ = rule == NameRule::kLabel ? 0 : symbols_.equs.NumberOf(key);
      std::size_t label = rule == NameRule::kEqu || equ != 0 ? 0 : symbols_.labels.NumberOf(key);
      entry = equ != 0 ? static_cast<std::uint32_t>(equ - 1)
              : label != 0 ? equs + static_cast<std::uint32_t>(label - 1)
                           : none;
    }
    *found++ = static_cast<std::uint16_t>(entry);
    ++usesOf[entry];
  };
  ReadNotes(
      uses_,
      [&](std::uint8_t sort, std::uint8_t on, SourcePlace, const std::uint8_t*& at) {
        *linesOn++ = on;
        resolve(sort, at);
      },
      [&](std::uint8_t sort, SourcePlace place, std::string_view text, const std::uint8_t*& at) {
        uses.marked.push_back({static_cast<std::uint32_t>(found - uses.found.get()), place, text});
        *linesOn++ = 0;
        resolve(sort, at);
      });
  return uses;
}

// Entries are numbered EQUs first, labels after them, as ResolveUses gives them.
class CrossReference::Entries {
 public:
  explicit Entries(const SymbolTables& symbols)
      : equs_(symbols.equs.Entries()), labels_(symbols.labels.Entries()),
        definitionEqus_(std::min(symbols.definitionEquCount, equs_.size())) {}

  std::uint32_t Count() const { return static_cast<std::uint32_t>(equs_.size() + labels_.size()); }

  // The entries of one kind defined so far, and the number of the first.
  struct Kind {
    std::span<const SymbolEntry> entries;
    std::uint32_t first;
  };
  // The kinds in the order the entries of one name go in: labels, the
  // source's EQUs, the definition file's. Entries are defined in the order
  // they are numbered, so the defined ones of each kind are the first so many.
  std::array<Kind, 3> Defined(std::size_t labels, std::size_t equs) const {
    std::size_t sourceEqus = equs - std::min(equs, definitionEqus_);
    return {Kind{labels_.first(std::min(labels, labels_.size())), FirstLabel()},
            Kind{equs_.subspan(definitionEqus_).first(std::min(sourceEqus, equs_.size() - definitionEqus_)),
                 static_cast<std::uint32_t>(definitionEqus_)},
            Kind{equs_.first(std::min(equs, definitionEqus_)), 0}};
  }

 private:
  std::uint32_t FirstLabel() const { return static_cast<std::uint32_t>(equs_.size()); }

  std::span<const SymbolEntry> equs_;
  std::span<const SymbolEntry> labels_;
  std::size_t definitionEqus_;
};

namespace {

// A name as it is sorted: its first eight characters as one number, the
// first character the highest byte, so that the numbers compare as the
// names do byte by byte, zeros after a short name's end; then the ninth
// and tenth characters the same way, above which kind the entry is of and
// its number, in the order names that are the same go in. No two are the
// same, so any sort gives the one order.
class SortedName {
 public:
  static constexpr std::uint32_t kNumberBits = 14;
  static_assert(2 * kSymbolCapacity <= 1U << kNumberBits, "an entry's number fits below its kind");

  SortedName() = default;
  // `tie` is the entry's kind above its number.
  SortedName(const PackedName& name, std::uint32_t tie)
      : head_(BigEndian(name.Head())),
        tail_(std::uint64_t{BigEndian(name.Tail()) & 0xFFFF0000U} << 32 | tie) {}
  static std::uint32_t Tie(std::uint32_t kind, std::uint32_t number) { return kind << kNumberBits | number; }

  std::uint16_t Number() const { return static_cast<std::uint16_t>(tail_ & ((1U << kNumberBits) - 1)); }
  // Character `at` of the first ten.
  unsigned char At(std::size_t at) const {
    return static_cast<unsigned char>(at < 8 ? head_ >> (56 - 8 * at) : tail_ >> (120 - 8 * at));
  }
  bool operator<(const SortedName& other) const {
#ifdef __SIZEOF_INT128__
    // As one 128-bit number, which compares without a branch on whether
    // the first words are the same.
    return Whole() < other.Whole();
#else
    return head_ != other.head_ ? head_ < other.head_ : tail_ < other.tail_;
#endif
  }

 private:
  static std::uint64_t BigEndian(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
    return word;
  }
  static std::uint32_t BigEndian(std::uint32_t word) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(word);
    return word;
  }

#ifdef __SIZEOF_INT128__
  unsigned __int128 Whole() const { return static_cast<unsigned __int128>(head_) << 64 | tail_; }
#endif

  std::uint64_t head_;
  std::uint64_t tail_;
};

// Merges the ascending `names` before `kept` with the ascending `others`
// into `names`, which has room for both behind `kept`: from the end, so
// that none is written over before it is read, and no further than the
// first of `others` goes.
void MergeFromEnd(std::span<SortedName> names, std::size_t kept, std::span<const SortedName> others) {
  std::size_t at = names.size();
  for (std::size_t other = others.size(); other != 0;) {
    names[--at] = kept != 0 && others[other - 1] < names[kept - 1] ? names[--kept] : others[--other];
  }
}

// Names are mostly defined in the order they sort in, now and then one out
// of it. Taken one at a time, the ones that ascend are kept in a row, each
// that stands out above the names about it or below them dropped in
// another, to be sorted apart and merged in.
class Ascending {
 public:
  Ascending(SortedName* kept, SortedName* dropped) : first_(kept), kept_(kept), dropped_(dropped) {}

  void Take(SortedName name) {
    if (last_ < name) {
      *kept_++ = last_ = name;
    } else {
      Drop(name);
    }
  }
  std::size_t Kept() const { return static_cast<std::size_t>(kept_ - first_); }
  SortedName* Dropped() const { return dropped_; }

  // Drops a name that is not below the last kept, or the last kept where
  // it stands out above the one before it and this one.
  void Drop(SortedName name) {
    if (Kept() >= 2 && kept_[-2] < name) {
      kept_[-1] = name;
      std::swap(name, last_);
    }
    *dropped_++ = name;
  }

 private:
  SortedName last_{};  // held apart, so that each name is compared as read
  SortedName* first_;
  SortedName* kept_;
  SortedName* dropped_;
};

// Few enough names to be sorted outright.
constexpr std::size_t kFewNames = 32;

// Parts `names`, all alike in their first `position` characters, by
// character `position` into `to`, as long; gives where each part starts,
// and the end.
std::array<std::uint32_t, 257> PartByCharacter(std::span<const SortedName> names, std::span<SortedName> to,
                                               std::size_t position) {
  std::array<std::uint32_t, 257> starts{};
  for (const SortedName& name : names) ++starts[name.At(position) + 1];
  for (std::size_t at = 1; at < starts.size(); ++at) starts[at] += starts[at - 1];
  std::array<std::uint32_t, 256> next{};
  std::copy_n(starts.begin(), next.size(), next.begin());
  for (const SortedName& name : names) to[next[name.At(position)]++] = name;
  return starts;
}

// Sorts a few `names` into `to`, as long, each put in after the ones
// above it are moved up.
void SortFewInto(std::span<const SortedName> names, std::span<SortedName> to) {
  for (std::size_t count = 0; count < names.size(); ++count) {
    SortedName name = names[count];
    std::size_t at = count;
    for (; at != 0 && name < to[at - 1]; --at) to[at] = to[at - 1];
    to[at] = name;
  }
}

void SortInto(std::span<SortedName> names, std::span<SortedName> to, std::size_t position);

// Sorts `names`, all alike in their first `position` characters, by
// character `position` and on, with `spare` as long: parts them into
// `spare`, each part sorted back. A few are sorted outright, as are names
// alike in all their characters, which differ in kind or number only.
void SortParted(std::span<SortedName> names, std::span<SortedName> spare, std::size_t position) {
  if (names.size() <= kFewNames || position == kSymbolNameLength) {
    std::sort(names.begin(), names.end());
    return;
  }
  std::array<std::uint32_t, 257> starts = PartByCharacter(names, spare, position);
  for (std::size_t at = 0; at + 1 < starts.size(); ++at) {
    std::uint32_t size = starts[at + 1] - starts[at];
    if (size != 0) SortInto(spare.subspan(starts[at], size), names.subspan(starts[at], size), position + 1);
  }
}

// The same, the sorted names going to `to`, as long, with `names` as spare.
void SortInto(std::span<SortedName> names, std::span<SortedName> to, std::size_t position) {
  if (names.size() <= kFewNames || position == kSymbolNameLength) {
    SortFewInto(names, to);
    return;
  }
  std::array<std::uint32_t, 257> starts = PartByCharacter(names, to, position);
  for (std::size_t at = 0; at + 1 < starts.size(); ++at) {
    std::uint32_t size = starts[at + 1] - starts[at];
    if (size != 0) SortParted(to.subspan(starts[at], size), names.subspan(starts[at], size), position + 1);
  }
}

void SortNames(std::span<SortedName> names, std::span<SortedName> spare, std::size_t position);

// Sorts the names an Ascending took in their row, `names`, alike in their
// first `position` characters, the dropped ones from the start of `spare`,
// as long as `names`: the dropped ones the same way in the room left
// behind, then merged in. Where few ascended, all are parted by their
// characters instead.
void SortTaken(const Ascending& taken, std::span<SortedName> names, std::span<SortedName> spare, std::size_t position) {
  std::span<SortedName> others(spare.data(), taken.Dropped());
  if (others.empty()) return;
  std::size_t kept = taken.Kept();
  if (4 * kept < names.size()) {
    std::copy_n(names.data(), kept, taken.Dropped());
    SortInto(spare, names, position);
    return;
  }
  SortNames(others, names.subspan(kept), position);
  MergeFromEnd(names, kept, others);
}

// Sorts `names`, all alike in their first `position` characters, with
// `spare` as long, keeping in place the ones that ascend.
void SortNames(std::span<SortedName> names, std::span<SortedName> spare, std::size_t position) {
  if (names.size() <= kFewNames) {
    std::sort(names.begin(), names.end());
    return;
  }
  Ascending taken(names.data(), spare.data());
  for (SortedName name : names) taken.Take(name);
  SortTaken(taken, names, spare, position);
}

// How many of the ascending `names` at the start are below `bound`: found
// by steps doubling from the start, then halving, so that a short stretch
// costs little.
std::size_t CountBelow(std::span<const SortedName> names, const SortedName& bound) {
  std::size_t below = 0;
  std::size_t step = 1;
  while (below + step <= names.size() && names[below + step - 1] < bound) {
    below += step;
    step *= 2;
  }
  std::size_t end = std::min(names.size(), below + step - 1);
  return static_cast<std::size_t>(std::lower_bound(names.begin() + static_cast<std::ptrdiff_t>(below),
                                                   names.begin() + static_cast<std::ptrdiff_t>(end), bound) -
                                  names.begin());
}

// The numbers of the names of the ascending `runs`, all in order: each
// time the stretch of the run with the least name that stays below the
// others' least. Runs of different kinds mostly mix little, so a stretch
// that goes on past a few names is found at once.
std::vector<std::uint16_t> MergedNumbers(std::array<std::span<const SortedName>, 3> runs, std::size_t total) {
  static constexpr std::size_t kFewInARow = 8;
  std::vector<std::uint16_t> numbers(total);
  std::uint16_t* out = numbers.data();
  auto live = static_cast<std::size_t>(
      std::remove_if(runs.begin(), runs.end(), [](std::span<const SortedName> run) { return run.empty(); }) -
      runs.begin());
  while (live > 1) {
    for (std::size_t other = 1; other < live; ++other) {
      if (runs[other].front() < runs[0].front()) std::swap(runs[0], runs[other]);
    }
    const SortedName& bound = live == 2 || runs[1].front() < runs[2].front() ? runs[1].front() : runs[2].front();
    std::span<const SortedName>& run = runs[0];
    std::size_t stretch = 1;
    while (stretch < run.size() && stretch < kFewInARow && run[stretch] < bound) ++stretch;
    if (stretch == kFewInARow) stretch += CountBelow(run.subspan(stretch), bound);
    for (const SortedName& name : run.first(stretch)) *out++ = name.Number();
    run = run.subspan(stretch);
    if (run.empty()) std::swap(run, runs[--live]);
  }
  for (const SortedName& name : runs[0].first(live == 0 ? 0 : runs[0].size())) *out++ = name.Number();
  return numbers;
}

}  // namespace

std::vector<std::uint16_t> CrossReference::NameOrder(const Entries& entries) const {
  // By the first ten characters, then a label before an EQU of the same
  // name, then the source's EQUs, then the definition file's. The names of
  // each kind are sorted apart, taken in the order defined, then merged.
  static constexpr std::size_t kTried = 64;
  std::array<Entries::Kind, 3> kinds = entries.Defined(labelsDefined_, equsDefined_);
  std::size_t total = 0;
  for (const Entries::Kind& kind : kinds) total += kind.entries.size();
  // Written before they are read: not cleared first.
  auto names = std::make_unique_for_overwrite<SortedName[]>(total);
  auto spare = std::make_unique_for_overwrite<SortedName[]>(total);
  std::array<std::span<const SortedName>, 3> runs;
  std::size_t at = 0;
  for (std::uint32_t kind = 0; kind < kinds.size(); ++kind) {
    std::span<SortedName> run(names.get() + at, kinds[kind].entries.size());
    std::span<SortedName> room(spare.get() + at, run.size());
    Ascending taken(run.data(), room.data());
    std::uint32_t tie = SortedName::Tie(kind, kinds[kind].first);
    // Where few of the first names ascend, the rest are not tried either.
    std::span<const SymbolEntry> defined = kinds[kind].entries;
    std::span<const SymbolEntry> tried = defined.first(std::min(defined.size(), kTried));
    for (const SymbolEntry& entry : tried) taken.Take(SortedName(entry.name, tie++));
    if (4 * taken.Kept() < tried.size()) {
      for (const SymbolEntry& entry : defined.subspan(tried.size())) taken.Drop(SortedName(entry.name, tie++));
    } else {
      for (const SymbolEntry& entry : defined.subspan(tried.size())) taken.Take(SortedName(entry.name, tie++));
    }
    SortTaken(taken, run, room, 0);
    runs[kind] = run;
    at += run.size();
  }
  return MergedNumbers(runs, total);
}

CrossReference::NameWalk::NameWalk(const CrossReference& references)
    : equs_(references.symbols_.equs.Entries()), labels_(references.symbols_.labels.Entries()) {
  Entries entries(references.symbols_);
  std::uint32_t count = entries.Count();
  // The order first, so that its working copies are gone before the
  // places are made.
  order_ = references.NameOrder(entries);
  // Each entry's places in one stretch: its definition, then its uses in
  // the order met; the uses that find no entry in one more after them.
  // The uses are counted at starts_[entry + 1], which then moves to where
  // the entry's first use goes, then on to the next entry's start as the
  // uses are placed: once they are, starts_[entry] is where the entry's
  // definition goes.
  starts_.assign(count + 2, 0);
  ResolvedUses uses = references.ResolveUses(std::span(starts_).subspan(1));
  std::uint32_t total = 0;
#pragma GCC unroll 8
  for (std::uint32_t entry = 0; entry < count; ++entry) {
    std::uint32_t used = starts_[entry + 1];
    starts_[entry + 1] = ++total;
    total += used;
  }
  std::uint32_t unresolved = starts_[count + 1];
  starts_[count + 1] = total;
  // Left unset, as each place is written before it is read: a place's
  // own default would set every one first.
  places_.reset(static_cast<SourcePlace*>(::operator new(sizeof(SourcePlace) * (total + unresolved))));
  // The definition file's EQUs first, then the source's, then the labels.
  marks_.assign(count + 1, static_cast<std::uint8_t>(SymbolKind::kLabel));
  std::size_t definitionEqus = std::min(references.symbols_.definitionEquCount, equs_.size());
  std::fill_n(marks_.begin(), definitionEqus, static_cast<std::uint8_t>(SymbolKind::kDefinition));
  std::fill(marks_.begin() + static_cast<std::ptrdiff_t>(definitionEqus),
            marks_.begin() + static_cast<std::ptrdiff_t>(equs_.size()), static_cast<std::uint8_t>(SymbolKind::kEqu));
  PlaceUses(uses, static_cast<std::uint32_t>(references.useCount_));
  uses = {};
  PlaceDefinitions(references.definitions_, count);
  std::sort(spelt_.begin(), spelt_.end());
  next_ = order_.data();
  end_ = next_ + order_.size();
}

void CrossReference::NameWalk::PlaceUses(const ResolvedUses& uses, std::uint32_t count) {
  const std::uint16_t* found = uses.found.get();
  const std::uint8_t* linesOn = uses.linesOn.get();
  std::uint32_t* starts = starts_.data() + 1;
  SourcePlace* places = places_.get();
  SourcePlace place;
  std::uint32_t use = 0;
  auto placeUnmarked = [&](std::uint32_t end) {
#pragma GCC unroll 8
    for (; use < end; ++use) {
      place.line += linesOn[use];
      places[starts[found[use]]++] = place;
    }
  };
  for (const ResolvedUses::Marked& marked : uses.marked) {
    placeUnmarked(marked.use);
    place = marked.place;
    std::uint32_t entry = found[use++];
    std::uint32_t slot = starts[entry]++;
    places[slot] = place;
    // A text before a use is a spelling longer than its name.
    if (!marked.text.empty()) {
      spelt_.emplace_back(slot, marked.text);
      marks_[entry] |= kSpelledOtherwise;
    }
  }
  placeUnmarked(count);
}

// Entries are defined in the order they are numbered, each kind's apart.
void CrossReference::NameWalk::PlaceDefinitions(const NoteStream& definitions, std::uint32_t count) {
  std::array<std::uint32_t, 2> next{};
  next[kLabelDefined] = static_cast<std::uint32_t>(equs_.size());
  const std::uint32_t* starts = starts_.data();
  SourcePlace* places = places_.get();
  auto place = [&](std::uint8_t sort, SourcePlace at) {
    std::uint32_t entry = next[sort]++;
    if (entry < count) places[starts[entry]] = at;
    return entry;
  };
  ReadNotes(
      definitions, [&](std::uint8_t sort, std::uint8_t, SourcePlace at, const std::uint8_t*&) { place(sort, at); },
      [&](std::uint8_t sort, SourcePlace at, std::string_view text, const std::uint8_t*&) {
        std::uint32_t entry = place(sort, at);
        if (entry < count && !text.empty()) {
          spelt_.emplace_back(starts[entry], text);
          marks_[entry] |= kSpelledOtherwise;
        }
      });
}

std::span<const Spelling> CrossReference::NameWalk::Spell(std::uint32_t entry, std::string_view name,
                                                          std::span<const SourcePlace> places) {
  std::uint32_t first = starts_[entry];
  auto text = std::lower_bound(spelt_.begin(), spelt_.end(), std::pair{first, std::string_view()});
  spellings_.clear();
  for (std::uint32_t slot = first; slot < first + places.size(); ++slot) {
    bool ownText = text != spelt_.end() && text->first == slot;
    std::string_view spelling = ownText ? (text++)->second : name;
    auto known = std::find_if(spellings_.begin(), spellings_.end(),
                              [spelling](const Spelling& seen) { return seen.text == spelling; });
    auto at = static_cast<std::size_t>(known - spellings_.begin());
    if (known == spellings_.end()) {
      if (spellingPlaces_.size() <= at) spellingPlaces_.emplace_back();
      spellingPlaces_[at].clear();
      spellings_.push_back(Spelling{spelling, {}});
    }
    spellingPlaces_[at].push_back(places_[slot]);
  }
  for (std::size_t k = 0; k < spellings_.size(); ++k) spellings_[k].places = spellingPlaces_[k];
  return spellings_;
}

CrossReference::LabelReader::LabelReader(const CrossReference& references)
    : labels_(references.symbols_.labels.Entries()),
      notes_(std::make_unique<NoteStream::Reader>(references.definitions_)) {}

CrossReference::LabelReader::~LabelReader() = default;

// Counts the usual definitions ahead, sixteen at a time, as long as all
// sixteen are: moves `at` past them, adds their lines on to `lines`, and
// the labels among them to `labels`. A definition is usual when its sort
// is a label's or an EQU's and no number of lines follows it.
void CrossReference::LabelReader::CountDefinitions(const std::uint8_t*& at, const std::uint8_t* end,
                                                   std::uint32_t& lines, std::size_t& labels) {
#if defined(__SSE2__)
  static_assert(kLabelDefined == 0 && kEquDefined == 1 && NoteStream::kSortShift == 5,
                "a label's byte is below 20H, a usual definition's below 40H");
  const __m128i escaped = _mm_set1_epi8(static_cast<char>(NoteStream::kEscapedLines));
  const __m128i zero = _mm_setzero_si128();
  for (; end - at >= 16; at += 16) {
    __m128i notes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i on = _mm_and_si128(notes, escaped);
    __m128i otherSort = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_and_si128(notes, _mm_set1_epi8(static_cast<char>(0xC0))), zero),
                                         _mm_set1_epi8(-1));
    __m128i notUsual = _mm_or_si128(otherSort, _mm_cmpeq_epi8(on, escaped));
    if (_mm_movemask_epi8(notUsual) != 0) return;
    __m128i label = _mm_cmpeq_epi8(_mm_and_si128(notes, _mm_set1_epi8(static_cast<char>(0xE0))), zero);
    labels += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(_mm_movemask_epi8(label))));
    __m128i sums = _mm_sad_epu8(on, zero);
    lines += static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#else
  (void)at, (void)end, (void)lines, (void)labels;
#endif
}

bool CrossReference::LabelReader::NextStretch(std::span<const SymbolEntry>& labels, std::uint32_t& file) {
  NoteStream::Reader& notes = *notes_;
  // The label that ended the last stretch starts this one.
  std::size_t first = pending_ ? read_ - 1 : read_;
  std::uint8_t sort = 0;
  if (!pending_) {
    do {
      if (!notes.Next(sort)) return false;
    } while (sort != kLabelDefined);
    ++read_;
  }
  pending_ = false;
  file = notes.Place().file;
  // Mostly a definition is one byte in the same file as the last: those
  // are counted from the bytes ahead. While the notes stand in another
  // file than the stretch's, only EQUs are: a label there starts the next.
  const std::array<std::uint8_t, 256>* usual = &kUsualDefinitionLinesOn;
  for (;;) {
    std::span<const std::uint8_t> ahead = notes.Ahead();
    const std::uint8_t* at = ahead.data();
    const std::uint8_t* const end = at + ahead.size();
    std::uint32_t lines = 0;
    std::size_t read = read_;
    if (usual == &kUsualDefinitionLinesOn) CountDefinitions(at, end, lines, read);
    for (; at != end; ++at) {
      std::uint8_t on = (*usual)[*at];
      if (on == NoteStream::kNotUsual) break;
      lines += on;
      read += (*at >> NoteStream::kSortShift) == kLabelDefined ? 1 : 0;
    }
    read_ = read;
    notes.Skip(static_cast<std::size_t>(at - ahead.data()), lines);
    if (!notes.Next(sort)) break;
    bool inFile = notes.Place().file == file;
    usual = inFile ? &kUsualDefinitionLinesOn : &kUsualEquLinesOn;
    if (sort != kLabelDefined) continue;
    ++read_;
    if (!inFile) {
      pending_ = true;
      break;
    }
  }
  // A label is noted once the table holds it.
  std::size_t end = std::min(read_ - (pending_ ? 1 : 0), labels_.size());
  labels = labels_.subspan(std::min(first, end), end - std::min(first, end));
  return true;
}

}  // namespace tevron
