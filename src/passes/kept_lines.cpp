#include "passes/kept_lines.h"

#include <cstring>
#include <limits>

#include "common/text.h"
#include "passes/code_image.h"
#include "symbols/symbol_table.h"

namespace tevron {

static_assert(CodeImage::kSize <= std::numeric_limits<std::uint32_t>::max(),
              "a count of statements, each a byte at least, fits a record");
static_assert(kSymbolCapacity <= std::numeric_limits<std::uint16_t>::max(), "a label's number fits a record");

namespace {

template <typename Word>
Word WordAt(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Sizes first and then the bytes: most lines come from the file before
// them, whose name and path are compared each time. A text of 4 to 16
// characters, as most file names are, is two words that overlap at each
// end, compared without a call; the comparison is inline in Keep too.
[[gnu::always_inline]] inline bool SameText(const std::string& kept, std::string_view text) {
  std::size_t size = text.size();
  if (kept.size() != size) return false;
  const char* a = kept.data();
  const char* b = text.data();
  if (size >= 8 && size <= 16) {
    return WordAt<std::uint64_t>(a) == WordAt<std::uint64_t>(b) &&
           WordAt<std::uint64_t>(a + size - 8) == WordAt<std::uint64_t>(b + size - 8);
  }
  if (size >= 4 && size < 8) {
    return WordAt<std::uint32_t>(a) == WordAt<std::uint32_t>(b) &&
           WordAt<std::uint32_t>(a + size - 4) == WordAt<std::uint32_t>(b + size - 4);
  }
  return std::memcmp(a, b, size) == 0;
}

}  // namespace

// Room for `size` bytes, and the bytes to read behind them, in the last
// block or a new one. Inline in Keep, where most lines' texts go; only a
// new block is a call.
inline char* KeptLines::Room(std::size_t size) {
  if (blocks_.empty() || blocks_.back().used + size + kReadBehind > kBlockSize) AddBlock();
  Block& block = blocks_.back();
  char* room = block.bytes.get() + block.used;
  block.used += size;
  return room;
}

void KeptLines::AddBlock() { blocks_.push_back({std::unique_ptr<char[]>(new char[kBlockSize]), 0}); }

void KeptLines::Keep(const Line& line, const FileNames& file) {
  if (files_.empty() || files_.back().includeLine != file.includeLine || !SameText(files_.back().name, file.name) ||
      !SameText(files_.back().path, file.path)) {
    files_.push_back({std::string(file.name), std::string(file.path), file.includeLine});
    fileStarts_.push_back(records_.size());
  }
  records_.push_back({line.lineNumber, static_cast<std::uint32_t>(line.statementsBefore),
                      static_cast<std::uint16_t>(line.label), line.handling});
  if (line.handling == Handling::kLabelOnly) return;
  std::size_t size = 1 + line.text.size();
  char* room = Room(size);
  room[0] = static_cast<char>(line.text.size());
  std::memcpy(room + 1, line.text.data(), line.text.size());
  // What a reader of whole blocks of sixteen reads behind the text is given
  // a value.
  std::memset(room + size, 0, kReadBehind);
}

KeptLines::Cursor::Cursor(const KeptLines& lines)
    : lines_(lines), next_(lines.records_.begin()), nextFileStart_(NextFileStart()) {}

std::size_t KeptLines::Cursor::NextFileStart() const {
  std::size_t next = file_ + 1;
  return next < lines_.fileStarts_.size() ? lines_.fileStarts_[next] : std::numeric_limits<std::size_t>::max();
}

}  // namespace tevron
