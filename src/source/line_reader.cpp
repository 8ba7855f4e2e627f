/*
 * Supplies the slower path behind the inline ReadLine: blocks are loaded on demand, and a line
 * that crosses a block's end is gathered in carried_ before the next block overwrites the buffer.
 * position_ and filled_ bound the unread bytes for both paths. A separate helper runs a fresh
 * reader over a file to fetch one line by its number.
 */
#include "source/line_reader.h"

#include <algorithm>
#include <cstring>

#include "common/byte_masks.h"

namespace tevron {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

}  // namespace

LineReader::LineReader(std::unique_ptr<InputStream> stream, ErrorCode readError)
    : stream_(std::move(stream)), readError_(readError), buffer_(new char[kBlockSize + kReadBehind]) {}

bool LineReader::Refill() {
  if (streamEnded_) return false;
  long count = stream_->Read(buffer_.get(), kBlockSize);
  if (count < 0) throw FatalError(readError_);
  position_ = 0;
  filled_ = static_cast<std::size_t>(count);
  // What lies behind the data is read, never used: it is given a value.
  std::memset(buffer_.get() + filled_, 0, kReadBehind);
  if (count == 0) streamEnded_ = true;
  return count > 0;
}

// carriedSize_ never passes kMaxLineLength, so the subtraction cannot wrap. With 200 characters
// held and 100 arriving, 55 are copied and the line is marked as cut.
void LineReader::Carry(const char* text, std::size_t size) {
  lastLineCut_ = lastLineCut_ || size > kMaxLineLength - carriedSize_;
  size = std::min(size, kMaxLineLength - carriedSize_);
  std::memcpy(carried_.data() + carriedSize_, text, size);
  carriedSize_ += size;
}

std::string_view LineReader::ReadLineAcrossBlocks() {
  carriedSize_ = 0;
  lastLineCut_ = false;
  bool carrying = false;
  for (;;) {
    if (position_ == filled_ && !Refill()) return Carried();
    const char* begin = buffer_.get() + position_;
    const char* end = buffer_.get() + filled_;
    const char* stop = FindLineEnd(begin, end);
    auto run = static_cast<std::size_t>(stop - begin);
    position_ += run;
    if (stop == end || carrying) {
      Carry(begin, run);
      carrying = true;
      if (stop == end) continue;
    }
    if (!carrying) lastLineCut_ = run > kMaxLineLength;
    std::string_view line = carrying ? Carried() : std::string_view(begin, std::min(run, kMaxLineLength));
    char terminator = *stop;
    // Character 26 is not stepped over, so AtEnd stays true and later reads give empty lines.
    if (terminator == kEndOfFile) return line;
    ++position_;
    if (terminator == '\r') {
      if (position_ == filled_) {
        // The LF that may follow lies in the next block: keep the line
        // before the block is replaced.
        if (!carrying) {
          // The line is already shortened here; Carry never clears lastLineCut_, so a cut noted
          // above is kept.
          Carry(line.data(), line.size());
          line = Carried();
        }
        if (!Refill()) return line;
      }
      if (buffer_[position_] == '\n') ++position_;
    }
    return line;
  }
}

// Number 0 matches no line and gives nothing. A read failure counts as a missing line, since the
// FatalError ends here.
std::optional<std::string> ReadLineNumbered(Host& host, const std::string& path, std::size_t number) {
  std::unique_ptr<InputStream> stream = host.OpenForReading(path);
  if (!stream) return std::nullopt;
  try {
    LineReader reader(std::move(stream), ErrorCode::kInputNotFound);
    for (std::size_t line = 1; !reader.AtEnd(); ++line) {
      std::string_view text = reader.ReadLine();
      if (line == number) return std::string(text);
    }
  } catch (const FatalError&) {
  }
  return std::nullopt;
}

}  // namespace tevron
