#include "driver/memory_host.h"

#include <algorithm>

namespace tevron {
namespace {

class StringInput : public InputStream {
 public:
  StringInput(std::string contents, std::size_t limit) : contents_(std::move(contents)), limit_(limit) {}
  long Read(char* buffer, std::size_t size) override {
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
    if (file_.size() + data.size() > limit_) return false;
    file_.append(data);
    return true;
  }
  bool Close() override { return !closeFails_; }

 private:
  std::string& file_;
  std::size_t limit_;
  bool closeFails_;
};

}  // namespace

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

std::string MemoryHost::Target(const std::string& path) const {
  std::string name = Normalise(path);
  auto link = links.find(name);
  return link == links.end() ? name : Normalise(link->second);
}

bool MemoryHost::IsRegularFile(const std::string& path) { return files.count(Target(path)) != 0; }

std::vector<std::string> MemoryHost::ListDirectory(const std::string& path) {
  std::string folder = Normalise(path);
  std::string prefix = folder.empty() ? "" : folder + "/";
  std::set<std::string> names;
  auto collect = [&](const std::string& entry) {
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return;
    std::string rest = entry.substr(prefix.size());
    names.insert(rest.substr(0, rest.find('/')));
  };
  for (const auto& [name, contents] : files) collect(name);
  for (const std::string& name : folders) collect(name);
  return {names.begin(), names.end()};
}

std::unique_ptr<InputStream> MemoryHost::OpenForReading(const std::string& path) {
  std::string name = Target(path);
  auto file = files.find(name);
  if (file == files.end() || unreadable.count(name) != 0) return nullptr;
  auto limit = readLimits.find(name);
  return std::make_unique<StringInput>(file->second, limit == readLimits.end() ? std::string::npos : limit->second);
}

// A creation through a link writes to the file the link leads to, as an
// open() of a hard link does: the driver has to remove the link first.
std::unique_ptr<OutputStream> MemoryHost::CreateFile(const std::string& path) {
  std::string name = Target(path);
  if (failingCreates.count(name) != 0 || folders.count(name) != 0) return nullptr;
  std::string& file = files[name];
  file.clear();
  auto limit = writeLimits.find(name);
  return std::make_unique<StringOutput>(file, limit == writeLimits.end() ? std::string::npos : limit->second,
                                        failingCloses.count(name) != 0);
}

bool MemoryHost::RemoveFile(const std::string& path) {
  std::string name = Normalise(path);
  if (failingRemoves.count(name) != 0) return false;
  if (links.erase(name) == 0) files.erase(name);
  return true;
}

TimeOfDay MemoryHost::Now() {
  if (clock.empty()) return {};
  std::size_t reading = std::min(clockReadings_++, clock.size() - 1);
  return clock[reading];
}

}  // namespace tevron
