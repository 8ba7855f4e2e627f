#include "source/line_reader.h"

#include <algorithm>

#include "common/text.h"

namespace tevron {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr char kEndOfFile = 26;

}  // namespace

LineReader::LineReader(std::unique_ptr<InputStream> stream, ErrorCode readError)
    : stream_(std::move(stream)), readError_(readError), buffer_(kBlockSize) {}

int LineReader::Peek() {
  if (position_ == filled_) {
    if (streamEnded_) return -1;
    long count = stream_->Read(buffer_.data(), buffer_.size());
    if (count < 0) throw FatalError(readError_);
    position_ = 0;
    filled_ = static_cast<std::size_t>(count);
    if (count == 0) {
      streamEnded_ = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(buffer_[position_]);
}

bool LineReader::AtEnd() {
  int next = Peek();
  return next < 0 || next == kEndOfFile;
}

std::string LineReader::ReadLine() {
  std::string line;
  while (Peek() >= 0) {
    // Take the run of ordinary characters up to the next line end or
    // character 26 in the buffer at once.
    const char* begin = buffer_.data() + position_;
    const char* end = buffer_.data() + filled_;
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n' || c == kEndOfFile; });
    auto run = static_cast<std::size_t>(stop - begin);
    line.append(begin, std::min(run, kMaxLineLength - line.size()));
    position_ += run;
    if (stop == end) continue;
    char terminator = *stop;
    if (terminator == kEndOfFile) break;
    Take();
    if (terminator == '\r' && Peek() == '\n') Take();
    break;
  }
  return line;
}

}  // namespace tevron
