#include "output/output_file.h"

#include <cstring>

#include "common/error.h"

namespace tevron {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

}  // namespace

OutputFile::OutputFile(Host& host, std::string name)
    : name_(std::move(name)), stream_(host.CreateFile(name_)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  if (!stream_) throw FatalError(ErrorCode::kWriteFailed, name_);
}

void OutputFile::Write(std::string_view text) {
  // What would not fit sends the buffer out first; what the buffer cannot
  // hold at all goes out as it is.
  if (used_ + text.size() > kBufferSize) Flush();
  if (text.size() > kBufferSize) {
    if (!stream_->Write(text)) throw FatalError(ErrorCode::kWriteFailed, name_);
    return;
  }
  std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

char* OutputFile::Room(std::size_t size) {
  if (used_ + size > kBufferSize) Flush();
  return buffer_.get() + used_;
}

void OutputFile::Flush() {
  if (used_ != 0 && !stream_->Write({buffer_.get(), used_})) throw FatalError(ErrorCode::kWriteFailed, name_);
  used_ = 0;
}

void OutputFile::Close() {
  Flush();
  bool closed = stream_->Close();
  stream_.reset();
  if (!closed) throw FatalError(ErrorCode::kWriteFailed, name_);
}

}  // namespace tevron
