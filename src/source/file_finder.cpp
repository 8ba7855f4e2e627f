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

// The entries of `folder` that equal `name` without regard to case, in
// sorted order.
std::vector<std::string> MatchesIgnoringCase(Host& host, const std::string& folder, const std::string& name) {
  std::vector<std::string> entries = host.ListDirectory(folder.empty() ? "." : folder);
  std::sort(entries.begin(), entries.end());
  std::string wanted = UpperAscii(name);
  std::erase_if(entries, [&](const std::string& entry) { return UpperAscii(entry) != wanted; });
  return entries;
}

// Walks the path one component at a time from `found`, trying every entry
// that matches a component without regard to case.
std::optional<std::string> Walk(Host& host, const std::string& found, const std::vector<std::string>& parts,
                                std::size_t next) {
  if (next == parts.size()) return host.IsRegularFile(found) ? std::optional(found) : std::nullopt;
  const std::string& part = parts[next];
  if (part.empty() || part == "." || part == "..") return Walk(host, Join(found, part), parts, next + 1);
  for (const std::string& entry : MatchesIgnoringCase(host, found, part)) {
    if (auto file = Walk(host, Join(found, entry), parts, next + 1)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> FindIgnoringCase(Host& host, const std::string& base, const std::string& path) {
  std::vector<std::string> parts = SplitPath(path);
  if (parts.size() > 1 && parts[0].empty()) return Walk(host, std::string(1, '/'), parts, 1);  // absolute
  return Walk(host, base, parts, 0);
}

std::optional<std::string> FindIn(Host& host, const std::string& base, const std::string& path) {
  std::string asWritten = Join(base, path);
  if (host.IsRegularFile(asWritten)) return asWritten;
  return FindIgnoringCase(host, base, path);
}

bool InCurrentDirectory(const std::string& folder) { return folder.empty() || folder == "."; }

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace

std::vector<NamedPlace> PlacesOf(const std::string& name, const SearchFolders& folders) {
  // The system reads a name only up to a character 0, so such a name would
  // open a file that the source does not name.
  if (name.empty() || name.find('\0') != std::string::npos) return {};
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  std::vector<NamedPlace> places{{"", path}};
  if (!IsAbsolute(path) && !InCurrentDirectory(folders.sourceFolder)) places.push_back({folders.sourceFolder, path});
  // The shipped folders are flat: they are searched for the file's own name,
  // whatever folder or DOS drive the source wrote in front of it.
  std::string fileName = path.substr(path.find_last_of("/:") + 1);
  if (fileName.empty()) return places;
  for (const std::string& folder : folders.shippedFolders) places.push_back({folder, fileName});
  return places;
}

std::optional<std::string> FindNamedFile(Host& host, const std::string& name, const SearchFolders& folders) {
  for (const NamedPlace& place : PlacesOf(name, folders)) {
    if (auto found = FindIn(host, place.folder, place.path)) return found;
  }
  return std::nullopt;
}

std::string NamedPlace::Joined() const { return Join(folder, path); }

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace tevron
