#include "passes/kept_lines.h"

#include <cstring>
#include <limits>

#include "source/line_scanner.h"

namespace tevron {

bool KeptLines::Keep(const Line& line, const File& file) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (files_.empty() || files_.back() != file) files_.push_back(file);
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
  std::size_t size = 1 + line.text.size() + (open ? kOpenFieldBytes : 0);
  char* room = Room(size);
  room[0] = static_cast<char>(line.text.size());
  std::memcpy(room + 1, line.text.data(), line.text.size());
  if (open) {
    char* field = room + 1 + line.text.size();
    field[0] = static_cast<char>(line.open.Kind());
    field[1] = static_cast<char>(line.open.At());
    field[2] = static_cast<char>(line.open.Detail());
  }
  // What a reader of whole blocks of sixteen reads behind the text is given
  // a value.
  std::memset(room + size, 0, ScannedLine::kReadBehind);
  return true;
}

// Room for `size` bytes, and the bytes to read behind them, in the last
// block or a new one.
char* KeptLines::Room(std::size_t size) {
  if (blocks_.empty() || blocks_.back().used + size + ScannedLine::kReadBehind > kBlockSize) {
    blocks_.push_back({std::unique_ptr<char[]>(new char[kBlockSize]), 0});
  }
  Block& block = blocks_.back();
  char* room = block.bytes.get() + block.used;
  block.used += size;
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
  if (at_ == lines_.blocks_[block_].used) {
    ++block_;
    at_ = 0;
  }
  const char* text = lines_.blocks_[block_].bytes.get() + at_;
  auto size = static_cast<unsigned char>(text[0]);
  at_ += 1 + size;
  line.text = {text + 1, size};
  if (record.handling != Handling::kOpenStatement) return true;
  const char* field = text + 1 + size;
  line.open.Set(static_cast<Field>(field[0]), static_cast<unsigned char>(field[1]),
                static_cast<std::uint8_t>(field[2]), line.text);
  at_ += kOpenFieldBytes;
  return true;
}

}  // namespace tevron
