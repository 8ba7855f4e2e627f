// The open documents and what checking them found. Every open document is
// checked as the command line would assemble it, from its own folder; one
// with a CPU line is a main source, one without is seen through the open
// main source that includes it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/diagnostic.h"
#include "common/host.h"
#include "driver/assembler.h"
#include "driver/memory_host.h"
#include "lsp/symbol_index.h"

namespace tevron::lsp {

// A diagnostic of a run as the editor shows it: at a stretch of a line,
// counted from 0.
struct Marker {
  std::size_t line = 0;
  std::size_t startColumn = 0;
  std::size_t endColumn = 0;
  Severity severity = Severity::kError;
  int code = 0;
  std::string message;

  bool operator==(const Marker&) const = default;
};

using MarkersByUri = std::map<std::string, std::vector<Marker>>;

class Workspace {
 public:
  explicit Workspace(Host& disk) : disk_(disk) {}

  // False for a URI that names no local file.
  bool Open(const std::string& uri, std::string text);
  bool Change(const std::string& uri, std::string text);
  // Replaces a range of an open document, given as the protocol counts:
  // lines from 0, characters in UTF-16 code units. False when the document
  // is not open or the range does not lie within it.
  bool Edit(const std::string& uri, std::size_t startLine, std::size_t startCharacter, std::size_t endLine,
            std::size_t endCharacter, const std::string& text);
  void Close(const std::string& uri);

  // Checks the open documents again. Gives the diagnostics that changed
  // since the last time, and always those of `touched`; a document whose
  // diagnostics are gone gets an empty list.
  MarkersByUri Refresh(const std::string& touched);

  // The names of the check that reads the file: its own, or its main
  // source's. Made on the first request after a change, by a run that
  // keeps its cross-reference: diagnostics alone need none.
  const SymbolIndex* IndexFor(const std::string& path);
  // A line of a file (from 0) as the checks read it: the open buffer, else the disk.
  std::optional<std::string> LineOf(const std::string& path, std::size_t line);
  std::optional<std::string> PathOf(const std::string& uri) const;

 private:
  struct Checked {
    SourceCheck check;
    std::vector<Diagnostic> diagnostics;  // as the run reported them
    std::optional<SymbolIndex> index;
    std::vector<std::string> files;  // every file the run read, absolute
    bool main = false;
  };

  Checked* CheckedFor(const std::string& path);
  std::vector<std::pair<std::string, Marker>> MarkersOf(const std::string& path, const Checked& checked);
  using LengthsByPath = std::map<std::string, std::vector<std::size_t>>;
  const std::vector<std::size_t>& LineLengths(const std::string& path, LengthsByPath& cache);
  Marker WholeLine(const std::string& path, std::size_t number, const Diagnostic& diagnostic, std::string message,
                   LengthsByPath& cache);

  Host& disk_;
  MemoryHost buffers_;                        // the open documents' text, by absolute path
  std::map<std::string, std::string> paths_;  // the open documents' paths, by URI
  std::map<std::string, Checked> checks_;     // by the checked document's path
  MarkersByUri published_;
};

}  // namespace tevron::lsp
