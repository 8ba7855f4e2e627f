// A host held wholly in memory, for tests and the fuzzer: files are strings
// by path, the clock gives scripted readings, the console is two strings.
// It keeps to the real host's rules for outputs (a link at the name is
// replaced, anything but a file of its own refused) and logs what a run
// created and removed.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/host.h"

namespace tevron {

class MemoryHost : public Host {
 public:
  std::vector<std::string> arguments;
  std::map<std::string, std::string> files;        // by path, "./" and "//" folded away
  std::set<std::string> folders;                   // folders beyond those that hold files
  std::map<std::string, std::string> links;        // symbolic links and the paths they lead to
  std::map<std::string, std::string> hardLinks;    // further names of a file, and the name in `files`
  std::set<std::string> specialFiles;              // FIFOs, devices and sockets
  std::set<std::string> failingStats;              // names whose status cannot be read
  std::set<std::string> unreadable;                // files that exist but fail to open
  std::map<std::string, std::size_t> readLimits;   // files whose reading fails past so many bytes
  std::set<std::string> failingCreates;            // output files that cannot be created
  std::map<std::string, std::size_t> writeLimits;  // output files that fail past so many bytes
  std::set<std::string> failingCloses;             // output files whose closing fails
  std::set<std::string> failingRemoves;            // names that cannot be removed
  std::vector<std::string> definitionFolders;
  std::vector<TimeOfDay> clock;  // successive readings; the last one repeats
  std::string out;
  std::string err;
  std::vector<TextColour> colours;  // every colour set, in order
  std::set<std::string> created;    // every name a file was made under, "./" and "//" folded away
  std::set<std::string> removed;    // every name removed

  static std::string Normalise(const std::string& path);
  bool HasFile(const std::string& path) const { return files.count(Normalise(path)) != 0; }
  const std::string& File(const std::string& path) const { return files.at(Normalise(path)); }

  std::vector<std::string> Arguments() override { return arguments; }
  bool IsRegularFile(const std::string& path) override;
  bool SameFile(const std::string& first, const std::string& second) override {
    return IsRegularFile(first) && IsRegularFile(second) && Target(first) == Target(second);
  }
  std::vector<std::string> ListDirectory(const std::string& path) override;
  std::unique_ptr<InputStream> OpenForReading(const std::string& path) override;
  std::unique_ptr<OutputStream> CreateFile(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  std::vector<std::string> DefinitionFolders() override { return definitionFolders; }
  TimeOfDay Now() override;
  void WriteOut(std::string_view text) override { out.append(text); }
  void WriteErr(std::string_view text) override { err.append(text); }
  void SetTextColour(TextColour colour) override { colours.push_back(colour); }
  void FlushOut() override {}

 private:
  // The name in `files` of what a name leads to: the name itself unless it
  // is a link.
  std::string Target(const std::string& path) const;
  // Removes a name of a file that has further hard links: they keep it.
  void RemoveSharedName(const std::string& name);

  std::size_t clockReadings_ = 0;
};

}  // namespace tevron
