/*
 * Builds a lookup table of names from a finished check and answers position queries from it. The
 * constructor turns the cross-reference's file numbers into paths, passes each name to Add, then
 * has ReadFileNames scan the main source for file links. Both take their text from LinesOf, which
 * caches it by path. The host is needed only while the constructor runs; Find and FileLinkAt
 * afterwards just read what it gathered.
 */
#include "lsp/symbol_index.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/text.h"
#include "source/file_finder.h"
#include "source/line_reader.h"
#include "source/line_scanner.h"

namespace tevron::lsp {
namespace {

// Plain ASCII ranges, whatever the locale: a byte of a non-ASCII letter ends a word.
bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '?' ||
         c == '@';
}

// Calls `line(number, text)` for each line of the file, numbered from 1.
template <typename EachLine>
void ForEachLine(Host& host, const std::string& path, EachLine line) {
  // A file that does not open gives no calls at all; a `line` that returns false ends the walk
  // early.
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

// A column just behind a word still finds it: in "MOV A,B" column 3 gives "MOV" with start 0. A
// column past the line's end leaves `start` untouched.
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
  // A value above FF takes at least four digits, so 100H is written "0100H"; A0H at width 2
  // becomes "0A0H".
  std::snprintf(digits, sizeof digits, "%0*X", value > 0xFF ? std::max(width, 4) : width, value);
  std::string text(digits[0] >= 'A' ? "0" : "");
  text += digits;
  text += 'H';
  return text;
}

namespace {

// Where a spelling stands in a line as a whole word, in any case, from `from`.
// A label or EQU may be declared with an empty name (`: EQU 5`), and an
// empty operand finds it: such a name stands at no place of its own.
std::size_t FindWord(std::string_view line, std::string_view spelling, std::size_t from) {
  if (spelling.empty()) return std::string::npos;
  // Places found in the upper-case copy index the line itself, so both must have the same length.
  std::string upperLine = UpperAscii(line);
  std::string upperSpelling = UpperAscii(spelling);
  // A hit inside a longer word is passed over: "AB" in "XAB AB" is refused at 1 and found at 4.
  for (std::size_t at = upperLine.find(upperSpelling, from); at != std::string::npos;
       at = upperLine.find(upperSpelling, at + 1)) {
    bool startsWord = at == 0 || !IsNameCharacter(line[at - 1]);
    std::size_t end = at + spelling.size();
    if (startsWord && (end == line.size() || !IsNameCharacter(line[end]))) return at;
  }
  return std::string::npos;
}

// The text behind the first semicolon, without the blanks around it; empty when there is none or
// only blanks follow.
std::string CommentOf(std::string_view line) {
  std::size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) return {};
  std::string_view note = line.substr(semicolon + 1);
  std::size_t first = note.find_first_not_of(" \t");
  std::size_t last = note.find_last_not_of(" \t");
  return first == std::string_view::npos ? std::string() : std::string(note.substr(first, last - first + 1));
}

NameKind KindOf(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::kLabel: return NameKind::kLabel;
    case SymbolKind::kEqu: return NameKind::kEqu;
    case SymbolKind::kDefinition: return NameKind::kChip;
  }
  return NameKind::kEqu;
}

}  // namespace

SymbolIndex::SymbolIndex(const SourceCheck& check, OverlayHost& host, const std::string& mainPath) : host_(&host) {
  if (check.references) {
    std::vector<std::string> files;
    // Kept in the order of Files(), since a place names its file by its number there.
    for (const std::string& file : check.references->Files()) files.push_back(host.Resolve(file));
    check.references->ForEachName([&](const CrossReferencedName& name) { Add(name, files); });
  }
  ReadFileNames(check, mainPath);
  // The host may be gone before the index is, so no pointer to it is kept; LinesOf must not read a
  // new file from here on.
  host_ = nullptr;
}

const std::vector<std::string>& SymbolIndex::LinesOf(const std::string& path) {
  // The entry is made before reading, so a file that cannot be opened stays cached as empty and is
  // not tried again. Map entries do not move, so returned references outlive later insertions.
  auto [entry, added] = lines_.try_emplace(path);
  std::vector<std::string>& lines = entry->second;
  if (added) {
    ForEachLine(*host_, path, [&lines](std::size_t, std::string_view line) {
      lines.emplace_back(line);
      return true;
    });
  }
  return lines;
}

// A name with its definition and every use, each at the column its
// spelling stands at; the definition's own word is no use.
void SymbolIndex::Add(const CrossReferencedName& name, const std::vector<std::string>& files) {
  auto [entry, added] = names_.try_emplace(std::string(name.name));
  if (!added) return;  // an EQU of a label's name: the label is what a lookup of both finds first
  NameInfo& info = entry->second;
  info.name = name.name;
  info.kind = KindOf(name.kind);
  info.value = name.value;
  auto siteOf = [&](const SourcePlace& place, std::string_view spelling, std::size_t from) -> std::optional<Site> {
    if (place.file >= files.size() || place.line == 0) return std::nullopt;
    const std::vector<std::string>& lines = LinesOf(files[place.file]);
    if (place.line > lines.size()) return std::nullopt;
    std::size_t column = FindWord(lines[place.line - 1], spelling, from);
    if (column == std::string::npos) return std::nullopt;
    return Site{files[place.file], place.line - 1, column, spelling.size()};
  };
  std::string_view defined = name.spellings.empty() ? name.name : name.spellings.front().text;
  info.definedAt = siteOf(name.definition, defined, 0);
  // A definition whose word is not found in its line still gets a site, at column 0, so that it
  // can be gone to.
  if (!info.definedAt && name.definition.file < files.size() && name.definition.line > 0) {
    info.definedAt = Site{files[name.definition.file], name.definition.line - 1, 0, defined.size()};
  }
  if (info.kind == NameKind::kChip && info.definedAt) {
    const std::vector<std::string>& lines = LinesOf(info.definedAt->path);
    // The site may be the one made up above, on a line beyond those read.
    if (info.definedAt->line < lines.size()) info.note = CommentOf(lines[info.definedAt->line]);
  }
  for (const Spelling& spelling : name.spellings) {
    std::vector<SourcePlace> places(spelling.places.begin(), spelling.places.end());
    // One place already yields every occurrence in its line, so a repeated neighbour would list
    // each use twice.
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (const SourcePlace& place : places) {
      // Each search resumes behind the last hit: "X1+X1" gives columns 0 and 3.
      for (std::optional<Site> use = siteOf(place, spelling.text, 0); use;
           use = siteOf(place, spelling.text, use->column + use->length)) {
        if (info.definedAt && use->path == info.definedAt->path && use->line == info.definedAt->line &&
            use->column == info.definedAt->column) {
          continue;
        }
        info.uses.push_back(*use);
      }
    }
  }
}

// The file names of the CPU line and of the INCLUDE lines, which the
// cross-reference does not keep: INCLUDE stands in column 1, as the passes
// take it.
void SymbolIndex::ReadFileNames(const SourceCheck& check, const std::string& mainPath) {
  const std::vector<std::string>& lines = LinesOf(mainPath);
  ScannedLine scanned;
  for (std::size_t number = 0; number < lines.size(); ++number) {
    // The blanks are room behind the line's end; the view scanned stops before them.
    std::string padded = lines[number] + std::string(kReadBehind, ' ');
    scanned.Scan(std::string_view(padded).substr(0, std::min(lines[number].size(), kMaxLineLength)));
    std::string_view text = scanned.Text();
    std::string_view after;
    std::string target;
    if (number + 1 == check.cpuLine) {
      std::size_t at = text.find("CPU");
      if (at == std::string_view::npos) continue;
      // The name is cut from the raw line at a column of the scanned text, so the two must agree
      // column for column.
      after = std::string_view(lines[number]).substr(at + 3);
      target = check.definitionPath.empty() ? std::string() : host_->Resolve(check.definitionPath);
    } else if (scanned.Kind() == LineKind::kInclude) {
      after = std::string_view(lines[number]).substr(text.size() - scanned.Rest().size());
      std::string name = FileNameBeforeComment(after);
      std::optional<std::string> found = name.empty() ? std::nullopt : FindNamedFile(*host_, name);
      if (found) target = host_->Resolve(*found);
    } else {
      continue;
    }
    std::string name = FileNameBeforeComment(after);
    // The name's column, past blanks and quotes: "CPU 'A.DEF'" has 11 characters, 8 of them in
    // `after`, so 11 - 8 + 2 = 5. The minimum covers an `after` of nothing but blanks and quotes.
    std::size_t start = lines[number].size() - after.size() + std::min(after.find_first_not_of(" \t'"), after.size());
    // A file that was not found is still linked, with an empty target.
    if (!name.empty()) files_.push_back({{mainPath, number, start, name.size()}, target});
  }
}

const NameInfo* SymbolIndex::Find(std::string_view name) const {
  // Any case and length will do, as the key is cut and raised first. The pointer lasts as long as
  // the index.
  auto info = names_.find(NameKeyOf(name));
  return info == names_.end() ? nullptr : &info->second;
}

const FileLink* SymbolIndex::FileLinkAt(const std::string& path, std::size_t line, std::size_t column) const {
  for (const FileLink& link : files_) {
    if (link.at.Holds(path, line, column)) return &link;
  }
  return nullptr;
}

}  // namespace tevron::lsp
