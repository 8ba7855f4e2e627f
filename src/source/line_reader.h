// Reads a text file line by line in large blocks. CR LF, a lone CR and a lone
// LF each end a line; the character 26 ends the file wherever it stands; a
// line longer than 255 characters keeps its first 255 and the rest is passed
// over.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
  std::string_view ReadLine();

  // True when the line last read was longer than 255 characters.
  bool LastLineCut() const { return lastLineCut_; }

 private:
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
