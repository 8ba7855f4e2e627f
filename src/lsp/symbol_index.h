// The names a checked source defines and uses, where they stand, and the
// files its CPU and INCLUDE lines name: what hover, go to definition,
// references, document symbols and completion answer from. The values are
// the run's own tables; the places are found by reading the files again
// line by line through the assembler's own line scanner, the lines after
// END left out as the passes leave them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "driver/assembler.h"
#include "lsp/overlay_host.h"

namespace tevron::lsp {

// A stretch of one line: line and column from 0, as the protocol counts.
struct Site {
  std::string path;
  std::size_t line = 0;
  std::size_t column = 0;
  std::size_t length = 0;

  bool Holds(const std::string& where, std::size_t atLine, std::size_t atColumn) const {
    return path == where && line == atLine && atColumn >= column && atColumn <= column + length;
  }
};

enum class NameKind { kLabel, kEqu, kChip };

struct NameInfo {
  std::string name;  // as the tables keep it: upper case, at most 10 characters
  NameKind kind = NameKind::kLabel;
  std::uint16_t value = 0;
  std::optional<Site> definedAt;
  std::string note;  // the definition file's comment on the name
  std::vector<Site> uses;
};

// A file name on a CPU or INCLUDE line, and the file it was found as.
struct FileLink {
  Site at;
  std::string target;  // absolute; empty when no such file was found
};

class SymbolIndex {
 public:
  SymbolIndex() = default;
  // Reads the files of a finished check over `host`.
  SymbolIndex(const SourceCheck& check, OverlayHost& host, const std::string& mainPath);

  // The name a position stands on, where the index knows it.
  const NameInfo* NameAt(const std::string& path, std::size_t line, std::size_t column) const;
  const FileLink* FileLinkAt(const std::string& path, std::size_t line, std::size_t column) const;
  const NameInfo* Find(std::string_view name) const;
  const std::map<std::string, NameInfo>& Names() const { return names_; }

 private:
  void ReadDefinitionFile(const SourceCheck& check, OverlayHost& host);
  void ReadSource(OverlayHost& host, const std::string& path, std::size_t cpuLine);
  void NoteUses(std::string_view text, std::size_t offset, const std::string& path, std::size_t line);
  void Define(std::string_view name, NameKind kind, Site at);

  const SymbolTables* tables_ = nullptr;
  std::map<std::string, NameInfo> names_;
  // Every word that may name a symbol, by its key: sorted out once all
  // definitions are known.
  std::vector<std::pair<std::string, Site>> candidateUses_;
  std::vector<FileLink> files_;
  std::string cpuTarget_;  // the definition file, absolute
};

// The word around a column of a line (the characters names are made of),
// with the column it starts at; empty when the column is on none.
std::string_view WordAt(std::string_view line, std::size_t column, std::size_t& start);
// The key of a name as the tables hold it: upper case, cut to 10 characters.
std::string NameKeyOf(std::string_view word);
// A value as the language writes a number: hexadecimal with H, a leading
// 0 where it starts with a letter; two digits at least, or `digits`.
std::string HexText(std::uint16_t value, int digits = 2);

}  // namespace tevron::lsp
