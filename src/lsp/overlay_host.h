// The host a source is checked over: the editor's open buffers first, then
// the disk, read only. Names are taken as the command line would take them
// in the main source's folder. Nothing is written, removed or printed: a
// check is a run whose outputs and console text nobody sees.
#pragma once

#include <string>
#include <vector>

#include "common/host.h"
#include "driver/memory_host.h"

namespace tevron::lsp {

class OverlayHost : public Host {
 public:
  // `buffers` holds the open buffers by absolute path; `source` is the
  // command line's one argument.
  OverlayHost(MemoryHost& buffers, Host& disk, std::string folder, std::string source = {})
      : buffers_(buffers), disk_(disk), folder_(std::move(folder)), source_(std::move(source)) {}

  // The absolute path a name the run used stands for.
  std::string Resolve(const std::string& path) const;

  std::vector<std::string> Arguments() override { return {source_}; }
  bool IsRegularFile(const std::string& path) override;
  bool SameFile(const std::string& first, const std::string& second) override;
  std::vector<std::string> ListDirectory(const std::string& path) override;
  std::unique_ptr<InputStream> OpenForReading(const std::string& path) override;
  std::unique_ptr<OutputStream> CreateFile(const std::string& /*path*/) override { return nullptr; }
  bool RemoveFile(const std::string& /*path*/) override { return false; }
  std::vector<std::string> DefinitionFolders() override { return disk_.DefinitionFolders(); }
  TimeOfDay Now() override { return {}; }
  void WriteOut(std::string_view /*text*/) override {}
  void WriteErr(std::string_view /*text*/) override {}
  void SetTextColour(TextColour /*colour*/) override {}
  void FlushOut() override {}

 private:
  MemoryHost& buffers_;
  Host& disk_;
  std::string folder_;
  std::string source_;
};

// The folder part of an absolute path ("/" for a file at the root).
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string FileNameOf(const std::string& path);

}  // namespace tevron::lsp
