// The host as the operating system provides it.
#pragma once

#include <string>
#include <vector>

#include "common/host.h"

namespace tevron {

// Made once at the start of the program: a closed pipe on standard output and
// a file-size limit are ordinary failed writes, and a signal that would end
// the program (SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM, ...) removes the
// outputs created so far, then ends the program by that signal.
void PrepareProcessSignals();
// The outputs are the results of a run that succeeded: a later signal leaves
// them.
void KeepCreatedFiles();

class RealHost : public Host {
 public:
  RealHost(int argc, char** argv);

  std::vector<std::string> Arguments() override { return arguments_; }
  bool IsRegularFile(const std::string& path) override;
  bool SameFile(const std::string& first, const std::string& second) override;
  std::vector<std::string> ListDirectory(const std::string& path) override;
  std::unique_ptr<InputStream> OpenForReading(const std::string& path) override;
  std::unique_ptr<OutputStream> CreateFile(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  std::vector<std::string> DefinitionFolders() override;
  TimeOfDay Now() override;
  void WriteOut(std::string_view text) override;
  void WriteErr(std::string_view text) override;
  void SetTextColour(TextColour colour) override;
  void FlushOut() override;

 private:
  std::vector<std::string> arguments_;
  bool colours_;
};

}  // namespace tevron
