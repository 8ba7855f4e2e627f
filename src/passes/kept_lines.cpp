#include "passes/kept_lines.h"

#include <cstring>
#include <limits>

namespace tevron {

bool KeptLines::Keep(std::string_view text, std::size_t statementsBefore, const std::string& fileName,
                     const std::string& path, std::size_t lineNumber) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (files_.empty() || files_.back().name != fileName || files_.back().path != path) {
    files_.push_back({fileName, path});
  }
  if (statementsBefore > kMost || lineNumber > kMost || files_.size() > kMost) {
    *this = KeptLines();
    return false;
  }
  records_.push_back({static_cast<std::uint32_t>(statementsBefore), static_cast<std::uint32_t>(lineNumber),
                      static_cast<std::uint32_t>(files_.size() - 1)});
  char* room = Room(1 + text.size());
  room[0] = static_cast<char>(text.size());
  if (!text.empty()) std::memcpy(room + 1, text.data(), text.size());
  // Zeros behind the text, for a reader that takes whole blocks of sixteen;
  // the first of them ends the block unless another line follows.
  std::memset(room + 1 + text.size(), 0, kReadBehind);
  return true;
}

// Room for `size` bytes, and the bytes to read behind them, in the last
// block or a new one.
char* KeptLines::Room(std::size_t size) {
  if (used_ + size + kReadBehind > kBlockSize) {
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
  if (lines_.blocks_[block_][at_] == 0) {
    ++block_;
    at_ = 0;
  }
  const char* text = lines_.blocks_[block_].get() + at_;
  auto size = static_cast<unsigned char>(text[0]);
  at_ += 1 + size;
  line = {record.statementsBefore, &lines_.files_[record.file], record.lineNumber, {text + 1, size}};
  return true;
}

}  // namespace tevron
