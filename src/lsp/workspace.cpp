#include "lsp/workspace.h"

#include <algorithm>

#include "lsp/overlay_host.h"
#include "lsp/uri.h"
#include "source/line_reader.h"

namespace tevron::lsp {
namespace {

class Collected : public DiagnosticSink {
 public:
  explicit Collected(std::vector<Diagnostic>& all) : all_(all) {}
  void Report(const Diagnostic& diagnostic) override { all_.push_back(diagnostic); }

 private:
  std::vector<Diagnostic>& all_;
};

// Where a line (from 0) begins in a text, or none past its end, counted on
// from the start `at` of an earlier line `from`. A line ends at LF, CR LF
// or a lone CR, as the protocol counts lines.
std::optional<std::size_t> LineStartOf(const std::string& text, std::size_t line, std::size_t from = 0,
                                       std::size_t at = 0) {
  std::size_t cr = text.find('\r', at);  // the next CR at or after `at`, found again only once passed
  for (std::size_t lines = from; lines < line; ++lines) {
    std::size_t newline = text.find('\n', at);
    std::size_t end = newline == std::string::npos ? text.size() : newline;
    if (cr < at) cr = text.find('\r', at);
    if (cr < end && cr + 1 != newline) end = cr;  // a lone CR ends this line
    if (end == text.size()) return std::nullopt;
    at = end + 1;
  }
  return at;
}

// The byte offset of a character of the line that begins at `at`. UTF-16
// units over UTF-8 bytes: four bytes are two units, a shorter sequence one;
// the line's end stops the count.
std::size_t CharacterOffset(const std::string& text, std::size_t at, std::size_t character) {
  for (std::size_t units = 0; units < character && at < text.size() && text[at] != '\r' && text[at] != '\n';) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    units += length == 4 ? 2 : 1;
    at = std::min(text.size(), at + length);
  }
  return at;
}

bool InDefinitionFile(const Diagnostic& diagnostic) {
  return diagnostic.severity == Severity::kError &&
         (diagnostic.code == static_cast<int>(ErrorCode::kBadDefinitionEqu) ||
          diagnostic.code == static_cast<int>(ErrorCode::kDuplicateDefinition));
}

}  // namespace

bool Workspace::Open(const std::string& uri, std::string text) {
  std::optional<std::string> path = PathOfUri(uri);
  if (!path) return false;
  std::string normalised = MemoryHost::Normalise(*path);
  paths_[uri] = normalised;
  buffers_.files[normalised] = std::move(text);
  return true;
}

bool Workspace::Change(const std::string& uri, std::string text) {
  auto path = paths_.find(uri);
  if (path == paths_.end()) return Open(uri, std::move(text));
  buffers_.files[path->second] = std::move(text);
  return true;
}

bool Workspace::Edit(const std::string& uri, std::size_t startLine, std::size_t startCharacter, std::size_t endLine,
                     std::size_t endCharacter, const std::string& text) {
  auto path = paths_.find(uri);
  if (path == paths_.end()) return false;
  std::string& document = buffers_.files[path->second];
  // The end's line is counted on from the start's: a long document is
  // walked once.
  std::optional<std::size_t> startLineAt = LineStartOf(document, startLine);
  if (!startLineAt) return false;
  std::optional<std::size_t> endLineAt =
      endLine >= startLine ? LineStartOf(document, endLine, startLine, *startLineAt) : LineStartOf(document, endLine);
  if (!endLineAt) return false;
  std::size_t start = CharacterOffset(document, *startLineAt, startCharacter);
  std::size_t end = CharacterOffset(document, *endLineAt, endCharacter);
  if (end < start) return false;
  document.replace(start, end - start, text);
  return true;
}

void Workspace::Close(const std::string& uri) {
  auto path = paths_.find(uri);
  if (path == paths_.end()) return;
  buffers_.files.erase(path->second);
  checks_.erase(path->second);
  paths_.erase(path);
}

std::optional<std::string> Workspace::PathOf(const std::string& uri) const {
  auto path = paths_.find(uri);
  if (path != paths_.end()) return path->second;
  std::optional<std::string> fromUri = PathOfUri(uri);
  if (!fromUri) return std::nullopt;
  return MemoryHost::Normalise(*fromUri);
}

std::optional<std::string> Workspace::LineOf(const std::string& path, std::size_t line) {
  OverlayHost host(buffers_, disk_, FolderOf(path));
  return ReadLineNumbered(host, path, line + 1);
}

const std::vector<std::size_t>& Workspace::LineLengths(const std::string& path, LengthsByPath& cache) {
  auto [entry, added] = cache.try_emplace(path);
  if (!added) return entry->second;
  OverlayHost host(buffers_, disk_, FolderOf(path));
  std::unique_ptr<InputStream> stream = host.OpenForReading(path);
  if (!stream) return entry->second;
  try {
    LineReader reader(std::move(stream), ErrorCode::kInputNotFound);
    while (!reader.AtEnd()) entry->second.push_back(reader.ReadLine().size());
  } catch (const FatalError&) {
    // A file that fails while it is read again gives the lines read.
  }
  return entry->second;
}

Marker Workspace::WholeLine(const std::string& path, std::size_t number, const Diagnostic& diagnostic,
                           std::string message, LengthsByPath& cache) {
  // A line after the file's last one (a missing END) is shown on the last.
  const std::vector<std::size_t>& lengths = LineLengths(path, cache);
  std::size_t line = number == 0 ? 0 : number - 1;
  if (line >= lengths.size()) line = lengths.empty() ? 0 : lengths.size() - 1;
  return {line, 0, lengths.empty() ? 0 : lengths[line], diagnostic.severity, diagnostic.code, std::move(message)};
}

// Each diagnostic at the line the run names, with what the run knows beyond
// the fixed text; one in an included or definition file also at the line
// that brought the file in. Each file's lines are read once.
std::vector<std::pair<std::string, Marker>> Workspace::MarkersOf(const std::string& path, const Checked& checked) {
  std::vector<std::pair<std::string, Marker>> found;
  OverlayHost host(buffers_, disk_, FolderOf(path));
  LengthsByPath lengths;
  for (const Diagnostic& diagnostic : checked.diagnostics) {
    std::string file = diagnostic.file.empty() ? path : host.Resolve(diagnostic.file);
    std::string message = diagnostic.text;
    if (!diagnostic.detail.empty()) message += "\n" + diagnostic.detail;
    found.emplace_back(file,
                       WholeLine(file, std::max<std::size_t>(diagnostic.line, 1), diagnostic, message, lengths));
    if (!diagnostic.includedFrom) continue;
    std::string from = host.Resolve(diagnostic.includedFrom->file);
    std::string where = (InDefinitionFile(diagnostic) ? "W zbiorze definicyjnym " : "W dolaczonym zbiorze ") +
                        FileNameOf(file) + ", linia " + std::to_string(diagnostic.line) + ": ";
    found.emplace_back(from, WholeLine(from, diagnostic.includedFrom->line, diagnostic, where + message, lengths));
  }
  return found;
}

MarkersByUri Workspace::Refresh(const std::string& touched) {
  checks_.clear();
  for (const auto& [uri, path] : paths_) {
    OverlayHost host(buffers_, disk_, FolderOf(path), FileNameOf(path));
    Checked checked;
    Collected collected(checked.diagnostics);
    checked.check = CheckSource(host, collected);
    checked.main = std::none_of(checked.diagnostics.begin(), checked.diagnostics.end(), [](const Diagnostic& d) {
      return d.severity == Severity::kError && d.code == static_cast<int>(ErrorCode::kNoCpuDeclaration);
    });
    for (const std::string& file : checked.check.inputPaths) checked.files.push_back(host.Resolve(file));
    checks_.emplace(path, std::move(checked));
  }
  MarkersByUri current;
  for (const auto& [uri, path] : paths_) current[uri];
  for (const auto& [path, checked] : checks_) {
    // A file without a CPU line that an open main source reads is shown
    // through that source's check.
    if (!checked.main && CheckedFor(path) != &checked) continue;
    for (auto& [where, diagnostic] : MarkersOf(path, checked)) {
      current[UriOfPath(where)].push_back(std::move(diagnostic));
    }
  }
  // The URIs the client knows a document by are kept as it sent them.
  MarkersByUri byClientUri;
  for (auto& [uri, list] : current) {
    std::string clientUri = uri;
    for (const auto& [openUri, path] : paths_) {
      if (UriOfPath(path) == uri) clientUri = openUri;
    }
    std::vector<Marker>& merged = byClientUri[clientUri];
    merged.insert(merged.end(), list.begin(), list.end());
  }
  MarkersByUri changed;
  for (const auto& [uri, list] : published_) {
    if (list.empty() || byClientUri.count(uri) != 0) continue;
    changed[uri];
  }
  for (auto& [uri, list] : byClientUri) {
    auto before = published_.find(uri);
    bool same = before == published_.end() ? list.empty() : before->second == list;
    if (!same || uri == touched) changed[uri] = list;
  }
  for (const auto& [uri, list] : changed) published_[uri] = list;
  return changed;
}

Workspace::Checked* Workspace::CheckedFor(const std::string& path) {
  auto own = checks_.find(path);
  if (own != checks_.end() && own->second.main) return &own->second;
  for (auto& [mainPath, checked] : checks_) {
    if (checked.main && std::find(checked.files.begin(), checked.files.end(), path) != checked.files.end()) {
      return &checked;
    }
  }
  return own != checks_.end() ? &own->second : nullptr;
}

const SymbolIndex* Workspace::IndexFor(const std::string& path) {
  Checked* checked = CheckedFor(path);
  if (checked == nullptr || !checked->main) return nullptr;
  if (!checked->index) {
    auto main = std::find_if(checks_.begin(), checks_.end(), [&](const auto& entry) { return &entry.second == checked; });
    const std::string& mainPath = main->first;
    OverlayHost host(buffers_, disk_, FolderOf(mainPath), FileNameOf(mainPath));
    std::vector<Diagnostic> unused;
    Collected collected(unused);
    SourceCheck withReferences = CheckSource(host, collected, true);
    checked->index.emplace(withReferences, host, mainPath);
  }
  return &*checked->index;
}

}  // namespace tevron::lsp
