#include "passes/kept_lines.h"

#include <cstring>
#include <limits>

namespace tevron {

bool KeptLines::Keep(std::string_view raw, std::size_t statementsBefore, const std::string& fileName,
                     std::size_t lineNumber) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (fileNames_.empty() || fileNames_.back() != fileName) fileNames_.push_back(fileName);
  if (statementsBefore > kMost || lineNumber > kMost || fileNames_.size() > kMost) {
    *this = KeptLines();
    return false;
  }
  records_.push_back({static_cast<std::uint32_t>(statementsBefore), static_cast<std::uint32_t>(lineNumber),
                      static_cast<std::uint32_t>(fileNames_.size() - 1)});
  char* text = Room(1 + raw.size());
  text[0] = static_cast<char>(raw.size());
  if (!raw.empty()) std::memcpy(text + 1, raw.data(), raw.size());
  // Zeros behind the text, for a reader that takes whole blocks of sixteen;
  // the first of them ends the block unless another line follows.
  std::memset(text + 1 + raw.size(), 0, kReadBehind);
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
  line = {record.statementsBefore, &lines_.fileNames_[record.file], record.lineNumber, {text + 1, size}};
  return true;
}

}  // namespace tevron
