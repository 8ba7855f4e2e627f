// Where source lines come from: the main source, and at most one included
// file while it is open. It keeps the line being handled, and the numbers
// that messages and the listing show for it, which count from 1 in each
// file and never wrap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/host.h"
#include "source/file_finder.h"
#include "source/line_reader.h"
#include "source/line_scanner.h"

namespace tevron {

class SourceInput {
 public:
  explicit SourceInput(std::string inputFileName) : inputFileName_(std::move(inputFileName)) {}

  const std::string& InputFileName() const { return inputFileName_; }
  // The main source's folder, where the names it gives are looked for when
  // the current directory does not hold them.
  std::string Folder() const { return FolderOf(inputFileName_); }

  // Opens the main source from its first line (again, for pass 2); an
  // included file still open is dropped. No file is error 3.
  void OpenMain(Host& host);
  // Ends reading the main source.
  void CloseMain() { main_.reset(); }

  // The next line, from the included file while one is open.
  const ScannedLine& ReadLine();

  // Opens the included file of an INCLUDE statement. False when the file
  // is empty: it is closed at once and lines go on in the main source.
  bool OpenInclude(Host& host, const std::string& name);
  // Where an included file is looked for besides the current directory:
  // the main source's folder.
  SearchFolders IncludeSearch() const { return {.sourceFolder = Folder(), .shippedFolders = {}}; }
  bool IncludeActive() const { return include_.has_value(); }
  const std::string& IncludeFileName() const { return includeFileName_; }
  // Where the included file was found.
  const std::string& IncludePath() const { return includePath_; }
  // Closes the included file once it has no further line; true when it did.
  bool CloseExhaustedInclude() { return include_ && CloseIncludeAtItsEnd(); }
  // True when the pass has no further line: the main source is at its end
  // and no included file is open.
  bool Exhausted() { return !include_ && main_->AtEnd(); }

  // The main-source line last read, counted from 1 since the file was opened.
  std::size_t MainLineNumber() const { return mainLineNumber_; }
  void NoteCpuDeclaration() { cpuDeclarationLine_ = mainLineNumber_; }
  std::size_t CpuDeclarationLine() const { return cpuDeclarationLine_; }
  bool FromInclude() const { return fromInclude_; }
  // True when the line being handled was longer than 255 characters.
  bool LineCut() const { return (fromInclude_ && include_ ? *include_ : *main_).LastLineCut(); }
  // The number of the line being handled in its own file.
  std::size_t LineNumber() const { return fromInclude_ ? includeLineNumber_ : mainLineNumber_; }
  // Where each file's count of lines read is kept, for what follows the
  // lines as they are read.
  const std::size_t& MainLineCounter() const { return mainLineNumber_; }
  const std::size_t& IncludeLineCounter() const { return includeLineNumber_; }

  // The line being handled, for a message.
  SourceLocation Location() const;
  // The main-source line after the last one read: where an error stands
  // that the source ends with (a missing END) or that arises while the
  // definition file is read.
  SourceLocation LocationAfterLastLine() const;

  // Every file the run reads, noted once: no output may replace one of them.
  void NoteInputPath(const std::string& path);
  const std::vector<std::string>& InputPaths() const { return inputPaths_; }

 private:
  LineReader& CurrentReader() { return include_ ? *include_ : *main_; }
  // The included file's reads, apart: the main source's lines do not pay
  // for the handling of a failed read.
  [[gnu::noinline]] const ScannedLine& ReadIncludeLine();
  [[gnu::noinline]] bool CloseIncludeAtItsEnd();
  // A read of the included file that fails is reported at the line that
  // was to be read.
  template <typename Read>
  auto ReadingInclude(std::size_t lineNumber, Read read) -> decltype(read());

  std::string inputFileName_;
  std::optional<LineReader> main_;
  std::optional<LineReader> include_;
  std::string includeFileName_;  // as cleaned from the INCLUDE statement
  std::string includePath_;
  std::size_t mainLineNumber_ = 0;
  std::size_t includeLineNumber_ = 0;
  std::size_t cpuDeclarationLine_ = 0;
  bool fromInclude_ = false;  // where the line being handled came from
  ScannedLine line_;
  std::vector<std::string> inputPaths_;
};

}  // namespace tevron
