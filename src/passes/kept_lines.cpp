#include "passes/kept_lines.h"

#include <cstring>
#include <limits>

#include "source/line_scanner.h"

namespace tevron {

bool KeptLines::Keep(const Line& line, const std::string& fileName, const std::string& path) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (files_.empty() || files_.back().name != fileName || files_.back().path != path) {
    files_.push_back({fileName, path});
  }
  if (line.statementsBefore > kMost || line.lineNumber > kMost || files_.size() > kMost ||
      line.label > std::numeric_limits<std::uint16_t>::max()) {
    *this = KeptLines();
    return false;
  }
  records_.push_back({static_cast<std::uint32_t>(line.statementsBefore), static_cast<std::uint32_t>(line.lineNumber),
                      static_cast<std::uint32_t>(files_.size() - 1), static_cast<std::uint16_t>(line.label),
                      !line.text.empty(), line.isStatement});
  if (line.text.empty()) return true;
  char* room = Room(1 + line.text.size());
  room[0] = static_cast<char>(line.text.size());
  std::memcpy(room + 1, line.text.data(), line.text.size());
  // Zeros behind the text, for a reader that takes whole blocks of sixteen;
  // the first of them ends the block unless another text follows.
  std::memset(room + 1 + line.text.size(), 0, ScannedLine::kReadBehind);
  return true;
}

// Room for `size` bytes, and the bytes to read behind them, in the last
// block or a new one.
char* KeptLines::Room(std::size_t size) {
  if (used_ + size + ScannedLine::kReadBehind > kBlockSize) {
    blocks_.emplace_back(new char[kBlockSize]);
    used_ = 0;
  }
  char* room = blocks_.back().get() + used_;
  used_ += size;
  return room;
}

bool KeptLines::Cursor::Next(Line& line) {
  if (record_ == lines_.records_.size()) return false;
  const Record& record = lines_.records_[record_++];
  line = {record.statementsBefore, record.label, &lines_.files_[record.file], record.lineNumber, {},
          record.isStatement};
  if (!record.hasText) return true;
  if (lines_.blocks_[block_][at_] == 0) {
    ++block_;
    at_ = 0;
  }
  const char* text = lines_.blocks_[block_].get() + at_;
  auto size = static_cast<unsigned char>(text[0]);
  at_ += 1 + size;
  line.text = {text + 1, size};
  return true;
}

}  // namespace tevron
