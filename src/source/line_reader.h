// Reads a text file line by line in large blocks. CR LF, a lone CR and a lone
// LF each end a line; the character 26 ends the file wherever it stands; a
// line longer than 255 characters keeps its first 255 and the rest is passed
// over.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/host.h"

namespace tevron {

class LineReader {
 public:
  // `readError` is the error raised when the file fails in the middle.
  LineReader(std::unique_ptr<InputStream> stream, ErrorCode readError);

  // True when no further line can be read: the end of the file, or a
  // character 26, is next.
  bool AtEnd();

  // The next line as it stands in the file, without its line end; an empty
  // line when the file has no further line.
  std::string ReadLine();

 private:
  // The next byte without taking it, or -1 at the end of the file.
  int Peek();
  void Take() { ++position_; }

  std::unique_ptr<InputStream> stream_;
  ErrorCode readError_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool streamEnded_ = false;
};

}  // namespace tevron
