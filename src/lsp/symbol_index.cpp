#include "lsp/symbol_index.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/text.h"
#include "source/file_finder.h"
#include "source/line_reader.h"
#include "source/line_scanner.h"
#include "symbols/equ.h"

namespace tevron::lsp {
namespace {

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '?' ||
         c == '@';
}

// Calls `line(number, text)` for each line of the file, numbered from 1.
template <typename EachLine>
void ForEachLine(Host& host, const std::string& path, EachLine line) {
  std::unique_ptr<InputStream> stream = host.OpenForReading(path);
  if (!stream) return;
  try {
    LineReader reader(std::move(stream), ErrorCode::kInputNotFound);
    for (std::size_t number = 1; !reader.AtEnd(); ++number) {
      if (!line(number, reader.ReadLine())) return;
    }
  } catch (const FatalError&) {
    // A file that fails while it is read again gives what was read.
  }
}

}  // namespace

std::string_view WordAt(std::string_view line, std::size_t column, std::size_t& start) {
  if (column > line.size()) return {};
  std::size_t begin = column;
  while (begin > 0 && IsNameCharacter(line[begin - 1])) --begin;
  std::size_t end = column;
  while (end < line.size() && IsNameCharacter(line[end])) ++end;
  start = begin;
  return line.substr(begin, end - begin);
}

std::string NameKeyOf(std::string_view word) { return UpperAscii(word.substr(0, kSymbolNameLength)); }

std::string HexText(std::uint16_t value, int width) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%0*X", value > 0xFF ? std::max(width, 4) : width, value);
  std::string text(digits[0] >= 'A' ? "0" : "");
  text += digits;
  text += 'H';
  return text;
}

SymbolIndex::SymbolIndex(const SourceCheck& check, OverlayHost& host, const std::string& mainPath)
    : tables_(check.symbols.get()) {
  if (tables_ == nullptr) return;
  ReadDefinitionFile(check, host);
  ReadSource(host, mainPath, check.cpuLine);
  // A word is a use where it names a symbol, which a label may do before
  // the line that defines it.
  for (auto& [key, site] : candidateUses_) {
    auto info = names_.find(key);
    if (info != names_.end()) info->second.uses.push_back(std::move(site));
  }
  candidateUses_.clear();
}

void SymbolIndex::Define(std::string_view name, NameKind kind, Site at) {
  std::string key = NameKeyOf(name);
  auto [entry, added] = names_.try_emplace(key);
  if (!added) return;  // the run stopped at a second definition, or a later one never counts
  entry->second.name = key;
  entry->second.kind = kind;
  const SymbolTable& table = kind == NameKind::kLabel ? tables_->labels : tables_->equs;
  std::optional<std::uint16_t> value = table.Find(NameKey::Cut(key));
  entry->second.value = value.value_or(0);
  entry->second.definedAt = std::move(at);
}

// The definition file's names are its first EQU entries; each is found at
// the line that begins with it, where its comment says what it is.
void SymbolIndex::ReadDefinitionFile(const SourceCheck& check, OverlayHost& host) {
  std::map<std::string, std::uint16_t, std::less<>> chipNames;
  for (std::size_t number = 1; number <= tables_->definitionEquCount; ++number) {
    const SymbolEntry& entry = tables_->equs.EntryNumbered(number);
    chipNames.emplace(std::string(entry.Name()), entry.value);
  }
  for (const auto& [name, value] : chipNames) {
    NameInfo& info = names_[name];
    info.name = name;
    info.kind = NameKind::kChip;
    info.value = value;
  }
  if (check.definitionPath.empty()) return;
  std::string path = host.Resolve(check.definitionPath);
  cpuTarget_ = path;
  ForEachLine(host, path, [&](std::size_t number, std::string_view raw) {
    std::string line = UpperAscii(raw);
    std::size_t end = line.find_first_of(" \t");
    if (end == std::string::npos || line.find("EQU", end) == std::string::npos) return true;
    auto info = names_.find(line.substr(0, std::min(end, kSymbolNameLength)));
    if (info == names_.end() || info->second.kind != NameKind::kChip || info->second.definedAt) return true;
    info->second.definedAt = Site{path, number - 1, 0, end};
    std::size_t comment = raw.find(';');
    if (comment != std::string_view::npos) {
      std::string_view note = raw.substr(comment + 1);
      std::size_t first = note.find_first_not_of(" \t");
      std::size_t last = note.find_last_not_of(" \t");
      info->second.note = first == std::string_view::npos ? "" : std::string(note.substr(first, last - first + 1));
    }
    return true;
  });
}

void SymbolIndex::NoteUses(std::string_view text, std::size_t offset, const std::string& path, std::size_t line) {
  bool quoted = false;
  for (std::size_t k = 0; k < text.size();) {
    char c = text[k];
    if (c == '\'') quoted = !quoted;
    if (quoted || !IsNameCharacter(c)) {
      ++k;
      continue;
    }
    std::size_t start = k;
    while (k < text.size() && IsNameCharacter(text[k])) ++k;
    if (text[start] >= '0' && text[start] <= '9') continue;  // a number
    candidateUses_.emplace_back(NameKeyOf(text.substr(start, k - start)), Site{path, line, offset + start, k - start});
  }
}

// The main source, and each included file where its INCLUDE line stands,
// up to END: the lines the passes read, in their order. The EQU lines are
// read into a table of their own that starts as the run's did, so that
// each gives the name the run gave it.
void SymbolIndex::ReadSource(OverlayHost& host, const std::string& path, std::size_t cpuLine) {
  auto equs = std::make_unique<SymbolTable>(ErrorCode::kTooManyEqus);
  for (std::size_t number = 1; number <= tables_->definitionEquCount; ++number) {
    const SymbolEntry& entry = tables_->equs.EntryNumbered(number);
    equs->Append(NameKey::Cut(entry.Name()), entry.value);
  }
  ScannedLine scanned;
  bool ended = false;
  auto readFile = [&](auto& self, const std::string& file, bool isMain) -> void {
    ForEachLine(host, file, [&](std::size_t number, std::string_view raw) {
      std::size_t line = number - 1;
      scanned.Scan(raw);
      std::string_view text = scanned.Text();
      if (isMain && number == cpuLine) {
        std::size_t at = text.find("CPU");
        std::size_t start = at == std::string_view::npos ? 0 : text.find_first_not_of(" '", at + 3);
        std::string name = FileNameBeforeComment(raw.substr(std::min(at + 3, raw.size())));
        if (start != std::string_view::npos && !name.empty()) {
          files_.push_back({{file, line, start, name.size()}, cpuTarget_});
        }
        return true;
      }
      switch (scanned.Kind()) {
        case LineKind::kEmpty:
        case LineKind::kComment: return true;
        case LineKind::kEnd: ended = true; return false;
        case LineKind::kOrg: NoteUses(text, 0, file, line); return true;
        case LineKind::kEqu: {
          std::size_t before = equs->Count();
          try {
            ParseEquDeclaration(text, *equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel);
          } catch (const FatalError&) {
            return true;
          }
          if (equs->Count() == before) return true;
          std::string_view name = equs->EntryNumbered(equs->Count()).Name();
          Define(name, NameKind::kEqu, {file, line, 0, std::min(text.find_first_of(" :"), text.size())});
          std::size_t value = text.find("EQU");
          NoteUses(text.substr(value + 3), value + 3, file, line);
          return true;
        }
        case LineKind::kStatement: break;
      }
      std::size_t statementAt = static_cast<std::size_t>(scanned.Statement().data() - text.data());
      if (scanned.HasLabelField() && scanned.LabelField() == "INCLUDE") {
        std::string name = FileNameBeforeComment(scanned.Rest());
        std::size_t restAt = text.size() - scanned.Rest().size();
        std::size_t start = text.find_first_not_of(" '", restAt);
        std::optional<std::string> found = name.empty() ? std::nullopt : FindNamedFile(host, name);
        std::string target = found ? host.Resolve(*found) : std::string();
        files_.push_back({{file, line, start == std::string_view::npos ? restAt : start, name.size()}, target});
        if (isMain && found) self(self, target, false);
        return !ended;
      }
      if (scanned.HasLabelField()) {
        Define(scanned.LabelField(), NameKind::kLabel, {file, line, 0, scanned.LabelField().size()});
      }
      NoteUses(scanned.Statement(), statementAt, file, line);
      return true;
    });
  };
  readFile(readFile, path, true);
}

const NameInfo* SymbolIndex::Find(std::string_view name) const {
  auto info = names_.find(NameKeyOf(name));
  return info == names_.end() ? nullptr : &info->second;
}

const NameInfo* SymbolIndex::NameAt(const std::string& path, std::size_t line, std::size_t column) const {
  for (const auto& [key, info] : names_) {
    if (info.definedAt && info.definedAt->Holds(path, line, column)) return &info;
    for (const Site& use : info.uses) {
      if (use.Holds(path, line, column)) return &info;
    }
  }
  return nullptr;
}

const FileLink* SymbolIndex::FileLinkAt(const std::string& path, std::size_t line, std::size_t column) const {
  for (const FileLink& link : files_) {
    if (link.at.Holds(path, line, column)) return &link;
  }
  return nullptr;
}

}  // namespace tevron::lsp
