// An output file written through a large buffer. A file that cannot be
// created or written ends the run (error "Blad zapisu zbioru").
#pragma once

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

}  // namespace tevron
