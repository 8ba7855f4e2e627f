// The names a checked source defines and uses, where they stand, and the
// files its CPU and INCLUDE lines name: what hover, go to definition,
// references, document symbols and completion answer from. Names, values
// and lines are the run's own cross-reference; the columns are where each
// spelling stands in its line, and the file names are read from the CPU
// line and from the INCLUDE lines as the line scanner sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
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
  // Reads a finished check made with its cross-reference, over `host`.
  SymbolIndex(const SourceCheck& check, OverlayHost& host, const std::string& mainPath);

  const FileLink* FileLinkAt(const std::string& path, std::size_t line, std::size_t column) const;
  const NameInfo* Find(std::string_view name) const;
  const std::map<std::string, NameInfo>& Names() const { return names_; }

 private:
  // The lines of a file the run read, from 0; read once.
  const std::vector<std::string>& LinesOf(const std::string& path);
  void Add(const CrossReferencedName& name, const std::vector<std::string>& files);
  void ReadFileNames(const SourceCheck& check, const std::string& mainPath);

  OverlayHost* host_ = nullptr;
  std::map<std::string, std::vector<std::string>> lines_;
  std::map<std::string, NameInfo> names_;
  std::vector<FileLink> files_;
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
