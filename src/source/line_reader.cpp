#include "source/line_reader.h"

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
  for (int c = Peek(); c >= 0 && c != kEndOfFile; c = Peek()) {
    if (c == '\r') {
      Take();
      if (Peek() == '\n') Take();
      break;
    }
    if (c == '\n') {
      Take();
      break;
    }
    if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(c));
    Take();
  }
  return line;
}

}  // namespace tevron
