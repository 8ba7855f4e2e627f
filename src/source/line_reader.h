// Reads a text file line by line in large blocks. CR LF, a lone CR and a lone
// LF each end a line; the character 26 ends the file wherever it stands; a
// line longer than 255 characters keeps its first 255 and the rest is passed
// over.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/byte_masks.h"
#include "common/error.h"
#include "common/host.h"
#include "common/text.h"

namespace tevron {

class LineReader {
 public:
  // The character that ends the file wherever it stands.
  static constexpr char kEndOfFile = 26;

  // `readError` is the error raised when the file fails in the middle.
  LineReader(std::unique_ptr<InputStream> stream, ErrorCode readError);

  // True when no further line can be read: the end of the file, or a
  // character 26, is next.
  bool AtEnd() {
    if (position_ == filled_ && !Refill()) return true;
    return buffer_[position_] == kEndOfFile;
  }

  // The next line as it stands in the file, without its line end; an empty
  // line when the file has no further line. The text stays valid until the
  // next call of ReadLine or AtEnd, and kReadBehind bytes behind its end
  // may be read.
  // Inline: every source line is read here.
  std::string_view ReadLine() {
    // Mostly the line and the character behind its end stand in the block.
    const char* begin = buffer_.get() + position_;
    const char* end = buffer_.get() + filled_;
    const char* stop = FindLineEnd(begin, end);
    if (end - stop >= 2 && *stop != kEndOfFile) {
      position_ = static_cast<std::size_t>(stop - buffer_.get()) + 1;
      if (*stop == '\r' && buffer_[position_] == '\n') ++position_;
      auto length = static_cast<std::size_t>(stop - begin);
      lastLineCut_ = length > kMaxLineLength;
      return {begin, std::min(length, kMaxLineLength)};
    }
    return ReadLineAcrossBlocks();
  }

  // True when the line last read was longer than 255 characters.
  bool LastLineCut() const { return lastLineCut_; }

 private:
  // The first CR, LF or character 26 in [begin, end), or end, sixteen bytes
  // at a time. The block buffer has room behind its end for the last
  // sixteen, and its zeros there hold no line end, so no block needs a mask.
  static const char* FindLineEnd(const char* begin, const char* end) {
    for (const char* block = begin; block < end; block += kBlockBytes) {
      ByteBlock bytes = LoadBlock(block);
      // LF (0A) and character 26 (1A) differ only in bit 4: one comparison
      // finds both.
      static_assert(('\n' | 0x10) == kEndOfFile);
      std::uint32_t ends = MarkBits(((bytes | 0x10) == kEndOfFile) | (bytes == '\r'));
      if (ends != 0) return block + FirstBit(ends);
    }
    return end;
  }

  // Reads the next block; false at the end of the file.
  bool Refill();
  // ReadLine where the line, its end or what follows lies beyond the block.
  std::string_view ReadLineAcrossBlocks();
  // Adds to the line gathered across blocks, as far as its 255 characters.
  void Carry(const char* text, std::size_t size);
  std::string_view Carried() const { return {carried_.data(), carriedSize_}; }

  std::unique_ptr<InputStream> stream_;
  ErrorCode readError_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool streamEnded_ = false;
  // A line that runs across the end of a block is gathered here.
  std::array<char, kMaxLineLength + kReadBehind> carried_{};
  std::size_t carriedSize_ = 0;
  bool lastLineCut_ = false;
};

// Line `number` (counted from 1) of the file at `path`, read again for a
// message; none when the file can no longer be read or is shorter.
std::optional<std::string> ReadLineNumbered(Host& host, const std::string& path, std::size_t number);

}  // namespace tevron
