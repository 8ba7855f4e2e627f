// The host as the operating system provides it.
#pragma once

#include <string>
#include <vector>

#include "common/host.h"

namespace tevron {

class RealHost : public Host {
 public:
  RealHost(int argc, char** argv);

  std::vector<std::string> Arguments() override { return arguments_; }
  bool IsRegularFile(const std::string& path) override;
  bool SameFile(const std::string& first, const std::string& second) override;
  std::vector<std::string> ListDirectory(const std::string& path) override;
  std::unique_ptr<InputStream> OpenForReading(const std::string& path) override;
  std::unique_ptr<OutputStream> CreateFile(const std::string& path) override;
  void RemoveFile(const std::string& path) override;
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
