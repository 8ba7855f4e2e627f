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
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) Flush();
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
