#include "source/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/text.h"

namespace tevron {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr char kEndOfFile = 26;
// Bytes behind the data that the line-end search may read; kept at zero.
constexpr std::size_t kPadding = 8;

// Marks with its top bit exactly the bytes of `word` that are zero.
constexpr std::uint64_t ZeroByteMarks(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The first CR, LF or character 26 in [begin, end), or end. Eight bytes are
// tested at a time, as lines are mostly ordinary characters; the block
// buffer has room behind its end for the last eight.
const char* FindLineEnd(const char* begin, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  for (const char* at = begin; at < end; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    std::uint64_t marks = ZeroByteMarks(word ^ (kOnes * '\r')) | ZeroByteMarks(word ^ (kOnes * '\n')) |
                          ZeroByteMarks(word ^ (kOnes * kEndOfFile));
    if (marks != 0) {
      int first = std::endian::native == std::endian::little ? std::countr_zero(marks) : std::countl_zero(marks);
      return std::min(at + first / 8, end);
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
