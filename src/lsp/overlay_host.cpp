/*
 * Answers questions about files from the open buffers and the disk together. Each query first
 * makes its name a full path with Resolve, so that both hosts are asked about the same file.
 * Opening prefers a buffer, existence is granted by either side, and a listing merges both.
 */
#include "lsp/overlay_host.h"

#include <set>

namespace tevron::lsp {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a.asm" the slash is at 0 and the part before it would be empty, hence the "/".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string OverlayHost::Resolve(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return MemoryHost::Normalise(path);
  return MemoryHost::Normalise(folder_ + "/" + path);
}

bool OverlayHost::IsRegularFile(const std::string& path) {
  std::string resolved = Resolve(path);
  return buffers_.IsRegularFile(resolved) || disk_.IsRegularFile(resolved);
}

bool OverlayHost::SameFile(const std::string& first, const std::string& second) {
  std::string one = Resolve(first);
  std::string two = Resolve(second);
  // Equal paths suffice for a file that exists only as a buffer; different names for one file are
  // left to the disk.
  return (one == two && IsRegularFile(one)) || disk_.SameFile(one, two);
}

std::vector<std::string> OverlayHost::ListDirectory(const std::string& path) {
  std::string resolved = Resolve(path);
  // The set drops a name that both sides list and puts the result in order.
  std::set<std::string> names;
  for (std::string& name : buffers_.ListDirectory(resolved)) names.insert(std::move(name));
  for (std::string& name : disk_.ListDirectory(resolved)) names.insert(std::move(name));
  return {names.begin(), names.end()};
}

std::unique_ptr<InputStream> OverlayHost::OpenForReading(const std::string& path) {
  std::string resolved = Resolve(path);
  if (buffers_.HasFile(resolved)) return buffers_.OpenForReading(resolved);
  return disk_.OpenForReading(resolved);
}

}  // namespace tevron::lsp
