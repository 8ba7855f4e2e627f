/*
 * Keeps a file system in memory, with failures and clock readings set up in advance through its
 * tables. Paths are normalised first, and Target then follows a link to the name that holds the
 * contents in files. Reading works on a copy of those contents, whereas writing goes straight into
 * the entry in files. Creating and removing act on the name itself instead of a link's target, and
 * are recorded in created and removed.
 */
#include "driver/memory_host.h"

#include <algorithm>

namespace tevron {
namespace {

class StringInput : public InputStream {
 public:
  StringInput(std::string contents, std::size_t limit) : contents_(std::move(contents)), limit_(limit) {}
  long Read(char* buffer, std::size_t size) override {
    // Fails at the limit only while contents remain: with 10 bytes and a limit of 4, a Read of 8
    // gives 4 and the next one -1. At the true end the count is 0.
    if (position_ >= limit_ && position_ < contents_.size()) return -1;
    std::size_t count = std::min({size, contents_.size() - position_, limit_ - position_});
    std::copy_n(contents_.data() + position_, count, buffer);
    position_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string contents_;
  std::size_t limit_;
  std::size_t position_ = 0;
};

class StringOutput : public OutputStream {
 public:
  StringOutput(std::string& file, std::size_t limit, bool closeFails)
      : file_(file), limit_(limit), closeFails_(closeFails) {}
  bool Write(std::string_view data) override {
    // A write that would pass the limit is refused whole: with 8 bytes stored and a limit of 10, 3
    // more store nothing.
    if (file_.size() + data.size() > limit_) return false;
    file_.append(data);
    return true;
  }
  bool Close() override { return !closeFails_; }

 private:
  // Refers to the entry in the host's files, so that entry must stay in place while the stream is
  // written to.
  std::string& file_;
  std::size_t limit_;
  bool closeFails_;
};

}  // namespace

// Drops empty and "." parts, so "./a//b/" becomes "a/b"; ".." is kept as an ordinary part.
std::string MemoryHost::Normalise(const std::string& path) {
  std::string result;
  std::size_t start = 0;
  bool absolute = !path.empty() && path[0] == '/';
  while (start <= path.size()) {
    std::size_t end = std::min(path.find('/', start), path.size());
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!result.empty()) result += '/';
      result += part;
    }
    start = end + 1;
  }
  return absolute ? "/" + result : result;
}

// Follows at most one symbolic link and then one hard link, not a longer chain.
std::string MemoryHost::Target(const std::string& path) const {
  std::string name = Normalise(path);
  auto link = links.find(name);
  if (link != links.end()) name = Normalise(link->second);
  auto hardLink = hardLinks.find(name);
  return hardLink == hardLinks.end() ? name : Normalise(hardLink->second);
}

bool MemoryHost::IsRegularFile(const std::string& path) {
  return failingStats.count(Normalise(path)) == 0 && files.count(Target(path)) != 0;
}

std::vector<std::string> MemoryHost::ListDirectory(const std::string& path) {
  std::string folder = Normalise(path);
  std::string prefix = folder.empty() ? "" : folder + "/";
  std::set<std::string> names;
  auto collect = [&](const std::string& entry) {
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return;
    // For the folder "a" the entry "a/b/c" yields "b"; the set drops repeats and sorts the names.
    std::string rest = entry.substr(prefix.size());
    names.insert(rest.substr(0, rest.find('/')));
  };
  for (const auto& [name, contents] : files) collect(name);
  for (const std::string& name : folders) collect(name);
  for (const auto& [name, target] : links) collect(name);
  for (const auto& [name, file] : hardLinks) collect(name);
  for (const std::string& name : specialFiles) collect(name);
  return {names.begin(), names.end()};
}

std::unique_ptr<InputStream> MemoryHost::OpenForReading(const std::string& path) {
  if (!IsRegularFile(path)) return nullptr;
  std::string name = Target(path);
  auto file = files.find(name);
  if (unreadable.count(name) != 0) return nullptr;
  auto limit = readLimits.find(name);
  return std::make_unique<StringInput>(file->second, limit == readLimits.end() ? std::string::npos : limit->second);
}

std::unique_ptr<OutputStream> MemoryHost::CreateFile(const std::string& path) {
  std::string name = Normalise(path);
  if (failingStats.count(name) != 0 || specialFiles.count(name) != 0 || folders.count(name) != 0) return nullptr;
  bool link = links.count(name) != 0 || hardLinks.count(name) != 0;
  // A link is removed first, so the new contents go under this name and the link's target keeps
  // its own.
  if ((link && !RemoveFile(name)) || failingCreates.count(name) != 0) return nullptr;
  std::string& file = files[name];
  file.clear();
  created.insert(name);
  auto limit = writeLimits.find(name);
  return std::make_unique<StringOutput>(file, limit == writeLimits.end() ? std::string::npos : limit->second,
                                        failingCloses.count(name) != 0);
}

bool MemoryHost::RemoveFile(const std::string& path) {
  std::string name = Normalise(path);
  if (failingRemoves.count(name) != 0) return false;
  bool there = links.erase(name) + hardLinks.erase(name) + specialFiles.erase(name) != 0;
  if (!there && files.count(name) != 0) {
    RemoveSharedName(name);
    there = true;
  }
  // Removing a name that does not exist succeeds too, but is not recorded.
  if (there) removed.insert(name);
  return true;
}

// The contents outlive the name while hard links to it remain: with b and c linked to a, removing
// a moves the contents to b and points c at b.
void MemoryHost::RemoveSharedName(const std::string& name) {
  auto heir = std::find_if(hardLinks.begin(), hardLinks.end(),
                           [&](const auto& hardLink) { return Normalise(hardLink.second) == name; });
  if (heir != hardLinks.end()) {
    std::string newName = heir->first;
    files[newName] = std::move(files[name]);
    hardLinks.erase(heir);
    for (auto& [other, file] : hardLinks) {
      if (Normalise(file) == name) file = newName;
    }
  }
  files.erase(name);
}

TimeOfDay MemoryHost::Now() {
  if (clock.empty()) return {};
  // Past the end the last reading repeats: two entries are read as 0, 1, 1.
  std::size_t reading = std::min(clockReadings_++, clock.size() - 1);
  return clock[reading];
}

}  // namespace tevron
