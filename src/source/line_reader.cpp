#include "source/line_reader.h"

#include <algorithm>
#include <cstring>

#include "common/text.h"
#include "source/byte_masks.h"

namespace tevron {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr char kEndOfFile = 26;
// Bytes behind the data that the line-end search may read; kept at zero.
constexpr std::size_t kPadding = 16;

// The first CR, LF or character 26 in [begin, end), or end. Lines are mostly
// ordinary characters: sixteen bytes at a time are tested for a control
// character, and only a block that holds one is looked at closer. The block
// buffer has room behind its end for the last sixteen.
const char* FindLineEnd(const char* begin, const char* end) {
  for (const char* block = begin; block < end; block += 16) {
    if (!AnySet(LoadBlock(block) < 0x20)) continue;
    for (const char* at = block; at < block + 16; at += 8) {
      std::uint64_t controls = BytesBelow(LoadWord(at), 0x20);
      while (controls != 0) {
        int first = FirstMarked(controls);
        char c = at[first];
        if (c == '\r' || c == '\n' || c == kEndOfFile) return std::min(at + first, end);
        controls = WithoutFirst(controls, first);
      }
    }
  }
  return end;
}

}  // namespace

LineReader::LineReader(std::unique_ptr<InputStream> stream, ErrorCode readError)
    : stream_(std::move(stream)), readError_(readError), buffer_(new char[kBlockSize + kPadding]) {
  carried_.reserve(kMaxLineLength);
}

bool LineReader::Refill() {
  if (streamEnded_) return false;
  long count = stream_->Read(buffer_.get(), kBlockSize);
  if (count < 0) throw FatalError(readError_);
  position_ = 0;
  filled_ = static_cast<std::size_t>(count);
  std::memset(buffer_.get() + filled_, 0, kPadding);
  if (count == 0) streamEnded_ = true;
  return count > 0;
}

bool LineReader::AtEnd() {
  if (position_ == filled_ && !Refill()) return true;
  return buffer_[position_] == kEndOfFile;
}

std::string_view LineReader::ReadLine() {
  carried_.clear();
  bool carrying = false;
  for (;;) {
    if (position_ == filled_ && !Refill()) return carried_;
    const char* begin = buffer_.get() + position_;
    const char* end = buffer_.get() + filled_;
    const char* stop = FindLineEnd(begin, end);
    auto run = static_cast<std::size_t>(stop - begin);
    position_ += run;
    if (stop == end || carrying) {
      carried_.append(begin, std::min(run, kMaxLineLength - carried_.size()));
      carrying = true;
      if (stop == end) continue;
    }
    std::string_view line = carrying ? std::string_view(carried_) : std::string_view(begin, std::min(run, kMaxLineLength));
    char terminator = *stop;
    if (terminator == kEndOfFile) return line;
    ++position_;
    if (terminator == '\r') {
      if (position_ == filled_) {
        // The LF that may follow lies in the next block: keep the line
        // before the block is replaced.
        if (!carrying) carried_.assign(line);
        line = carried_;
        if (!Refill()) return line;
      }
      if (buffer_[position_] == '\n') ++position_;
    }
    return line;
  }
}

}  // namespace tevron
