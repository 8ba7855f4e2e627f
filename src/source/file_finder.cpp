#include "source/file_finder.h"

#include <algorithm>

#include "common/text.h"

namespace tevron {
namespace {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  parts.push_back(path.substr(start));
  return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry of `folder` that equals `name` without regard to case; the
// first in sorted order when several do.
std::optional<std::string> MatchIgnoringCase(Host& host, const std::string& folder, const std::string& name) {
  std::vector<std::string> entries = host.ListDirectory(folder.empty() ? "." : folder);
  std::sort(entries.begin(), entries.end());
  std::string wanted = UpperAscii(name);
  for (const std::string& entry : entries) {
    if (UpperAscii(entry) == wanted) return entry;
  }
  return std::nullopt;
}

std::optional<std::string> FindIgnoringCase(Host& host, const std::string& base, const std::string& path) {
  std::vector<std::string> parts = SplitPath(path);
  std::string found = base;
  std::size_t first = 0;
  if (parts.size() > 1 && parts[0].empty()) {  // an absolute path
    found = std::string(1, '/');
    first = 1;
  }
  for (std::size_t k = first; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    if (part.empty() || part == "." || part == "..") {
      found = Join(found, part);
      continue;
    }
    std::optional<std::string> entry = MatchIgnoringCase(host, found, part);
    if (!entry) return std::nullopt;
    found = Join(found, *entry);
  }
  if (!host.IsRegularFile(found)) return std::nullopt;
  return found;
}

std::optional<std::string> FindIn(Host& host, const std::string& base, const std::string& path) {
  std::string asWritten = Join(base, path);
  if (host.IsRegularFile(asWritten)) return asWritten;
  return FindIgnoringCase(host, base, path);
}

}  // namespace

std::optional<std::string> FindNamedFile(Host& host, const std::string& name,
                                         const std::vector<std::string>& fallbackFolders) {
  if (name.empty()) return std::nullopt;
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (auto found = FindIn(host, "", path)) return found;
  if (path.front() == '/') return std::nullopt;
  for (const std::string& folder : fallbackFolders) {
    if (auto found = FindIn(host, folder, path)) return found;
  }
  return std::nullopt;
}

}  // namespace tevron
