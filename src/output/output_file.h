// An output file written through a large buffer. A file that cannot be
// created or written ends the run (error "Blad zapisu zbioru").
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/host.h"

namespace tevron {

class OutputFile {
 public:
  // Creates (or truncates) the file.
  OutputFile(Host& host, std::string name);

  void Write(std::string_view text);
  // Room for at most `size` bytes (no more than the buffer holds) to be
  // written in place, then kept up to `end` by Keep: a writer of tens of
  // thousands of short lines builds each where it goes.
  char* Room(std::size_t size);
  void Keep(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
  // Writes what is buffered and closes the file.
  void Close();

 private:
  void Flush();

  std::string name_;
  std::unique_ptr<OutputStream> stream_;
  // Left uninitialised: pages never written take no memory.
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// Room in an output file's buffer taken a few kilobytes at a time, for a
// writer of tens of thousands of short records built where they go: asking
// the file for each would cost a good part of building it, where this
// mostly costs one test of what is left.
class OutputRoom {
 public:
  explicit OutputRoom(OutputFile& file) : file_(file) {}

  // Room for at most `size` bytes, where the last record kept ends.
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - out_) < size) TakeRoom(size);
    return out_;
  }
  void Keep(char* end) { out_ = end; }
  // Writes what is kept and closes the file.
  void Close() {
    if (out_ != nullptr) file_.Keep(out_);
    file_.Close();
  }

 private:
  static constexpr std::size_t kTaken = 4096;

  void TakeRoom(std::size_t size) {
    if (out_ != nullptr) file_.Keep(out_);
    size = std::max(size, kTaken);
    out_ = file_.Room(size);
    end_ = out_ + size;
  }

  OutputFile& file_;
  char* out_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace tevron
