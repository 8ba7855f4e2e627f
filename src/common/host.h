// Everything the assembler needs from the machine it runs on: files, the
// directory listing, the clock, the console and the program's arguments.
// The real program uses the operating system (driver/real_host); the tests,
// the benchmark and the fuzzer run a whole assembly in memory
// (driver/memory_host, a library of its own outside the program).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tevron {

// A file opened for reading, read in blocks.
class InputStream {
 public:
  virtual ~InputStream() = default;
  // Fills up to `size` bytes; gives the count read, 0 at the end of the file
  // and -1 when the file cannot be read.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

// A file created for writing.
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual bool Write(std::string_view data) = 0;
  virtual bool Close() = 0;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

enum class TextColour { kLightGrey = 7, kLightCyan = 11 };

class Host {
 public:
  virtual ~Host() = default;

  virtual std::vector<std::string> Arguments() = 0;

  // True for an ordinary file (symbolic links followed); false for
  // directories, devices, FIFOs and names that do not exist.
  virtual bool IsRegularFile(const std::string& path) = 0;
  // True when both names lead to one existing file.
  virtual bool SameFile(const std::string& first, const std::string& second) = 0;
  // The names in a directory, without "." and ".."; empty when it cannot be read.
  virtual std::vector<std::string> ListDirectory(const std::string& path) = 0;
  // Nothing when the file cannot be opened for reading.
  virtual std::unique_ptr<InputStream> OpenForReading(const std::string& path) = 0;
  // An output file, empty, under a name of its own: what was there is
  // replaced when it is a link (symbolic, or one of several hard links: the
  // file it leads to keeps its contents), written over when it is a file of
  // its own. Nothing when the file cannot be made, when the name holds
  // anything else (a FIFO, a device, a socket, a folder: left as it is) and
  // when its status cannot be read.
  virtual std::unique_ptr<OutputStream> CreateFile(const std::string& path) = 0;
  // Removes the name (never what a symbolic link leads to); false when the
  // name is still there.
  virtual bool RemoveFile(const std::string& path) = 0;
  // Folders that hold the definition files shipped with the program.
  virtual std::vector<std::string> DefinitionFolders() = 0;

  virtual TimeOfDay Now() = 0;

  virtual void WriteOut(std::string_view text) = 0;
  virtual void WriteErr(std::string_view text) = 0;
  virtual void SetTextColour(TextColour colour) = 0;
  // Makes everything written so far to standard output visible.
  virtual void FlushOut() = 0;
};

}  // namespace tevron
