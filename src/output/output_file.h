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
  // Writes what is buffered and closes the file.
  void Close();

 private:
  void Flush();

  std::string name_;
  std::unique_ptr<OutputStream> stream_;
  std::string buffer_;
};

}  // namespace tevron
