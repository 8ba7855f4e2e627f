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
  void Close(const std::string& uri);

  // Checks the open documents again. Gives the diagnostics that changed
  // since the last time, and always those of `touched`; a document whose
  // diagnostics are gone gets an empty list.
  MarkersByUri Refresh(const std::string& touched);

  // What the check that reads the file found: its own, or its main source's.
  const SymbolIndex* IndexFor(const std::string& path) const;
  const SourceCheck* CheckFor(const std::string& path) const;
  // A line of a file (from 0) as the checks read it: the open buffer, else the disk.
  std::optional<std::string> LineOf(const std::string& path, std::size_t line);
  std::optional<std::string> PathOf(const std::string& uri) const;

 private:
  struct Checked {
    SourceCheck check;
    std::vector<Diagnostic> diagnostics;  // as the run reported them
    SymbolIndex index;
    std::vector<std::string> files;  // every file the run read, absolute
    bool main = false;
  };

  const Checked* CheckedFor(const std::string& path) const;
  std::vector<std::pair<std::string, Marker>> MarkersOf(const std::string& path, const Checked& checked);
  Marker WholeLine(const std::string& path, std::size_t number, const Diagnostic& diagnostic, std::string message);

  Host& disk_;
  MemoryHost buffers_;                        // the open documents' text, by absolute path
  std::map<std::string, std::string> paths_;  // the open documents' paths, by URI
  std::map<std::string, Checked> checks_;     // by the checked document's path
  MarkersByUri published_;
};

}  // namespace tevron::lsp
