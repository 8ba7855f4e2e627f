#include "output/output_file.h"

#include "common/error.h"

namespace tevron {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

}  // namespace

OutputFile::OutputFile(Host& host, std::string name) : name_(std::move(name)), stream_(host.CreateFile(name_)) {
  if (!stream_) throw FatalError(ErrorCode::kWriteFailed, name_);
  buffer_.reserve(kBufferSize);
}

void OutputFile::Write(std::string_view text) {
  // What would not fit sends the buffer out first, so that it never grows
  // (a grown buffer is a fresh one of twice the size, copied into).
  if (buffer_.size() + text.size() > kBufferSize) Flush();
  buffer_.append(text);
}

void OutputFile::Flush() {
  if (!buffer_.empty() && !stream_->Write(buffer_)) throw FatalError(ErrorCode::kWriteFailed, name_);
  buffer_.clear();
}

void OutputFile::Close() {
  Flush();
  bool closed = stream_->Close();
  stream_.reset();
  if (!closed) throw FatalError(ErrorCode::kWriteFailed, name_);
}

}  // namespace tevron
