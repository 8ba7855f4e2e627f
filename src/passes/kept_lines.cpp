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
                      line.handling});
  if (line.handling == Handling::kLabelOnly) return true;
  bool open = line.handling == Handling::kOpenStatement;
  std::string_view field = open ? line.open.Text() : std::string_view();
  std::size_t size = 1 + line.text.size() + (open ? kOpenFieldHeader + field.size() : 0);
  char* room = Room(size);
  room[0] = static_cast<char>(line.text.size());
  std::memcpy(room + 1, line.text.data(), line.text.size());
  if (open) {
    char* header = room + 1 + line.text.size();
    header[0] = static_cast<char>(line.open.Kind());
    header[1] = static_cast<char>(line.open.At());
    header[2] = static_cast<char>(line.open.Detail());
    header[3] = static_cast<char>(field.size());
    std::memcpy(header + kOpenFieldHeader, field.data(), field.size());
  }
  // Zeros behind the text, for a reader that takes whole blocks of sixteen;
  // the first of them ends the block unless another text follows.
  std::memset(room + size, 0, ScannedLine::kReadBehind);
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
  line.statementsBefore = record.statementsBefore;
  line.label = record.label;
  line.file = &lines_.files_[record.file];
  line.lineNumber = record.lineNumber;
  line.text = {};
  line.handling = record.handling;
  if (record.handling == Handling::kLabelOnly) return true;
  if (lines_.blocks_[block_][at_] == 0) {
    ++block_;
    at_ = 0;
  }
  const char* text = lines_.blocks_[block_].get() + at_;
  auto size = static_cast<unsigned char>(text[0]);
  at_ += 1 + size;
  line.text = {text + 1, size};
  if (record.handling != Handling::kOpenStatement) return true;
  const char* header = text + 1 + size;
  auto fieldSize = static_cast<unsigned char>(header[3]);
  line.open.Set(static_cast<Field>(header[0]), static_cast<unsigned char>(header[1]),
                static_cast<std::uint8_t>(header[2]), {header + kOpenFieldHeader, fieldSize});
  at_ += kOpenFieldHeader + fieldSize;
  return true;
}

}  // namespace tevron
