// Finding the files that a source names (CPU definition and INCLUDE files).
// Sources written for DOS use "\" between folders and often name files in
// upper case, so a name that does not exist as written is matched without
// regard to case, one path component at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/host.h"

namespace tevron {

// Where a name is looked for when the current directory does not hold it.
struct SearchFolders {
  // The main source's folder: a relative name, with the folders it names,
  // counts from there next, so that a source assembles from any folder.
  std::string sourceFolder;
  // The folders of the definition files shipped with the program, searched
  // last.
  std::vector<std::string> shippedFolders;
};

// The path of the regular file that `name` stands for, looked up first as
// written (relative to the current directory), then in `folders`; nothing
// when there is none.
std::optional<std::string> FindNamedFile(Host& host, const std::string& name, const SearchFolders& folders = {});

// One place a name is looked for: `path` below `folder` ("" for the
// current directory), matched without regard to case where it does not
// exist as written.
struct NamedPlace {
  std::string folder;
  std::string path;

  std::string Joined() const;
};

// Where FindNamedFile looks for `name`, in order; none for a name that
// names no file.
std::vector<NamedPlace> PlacesOf(const std::string& name, const SearchFolders& folders);

// The folder part of a host path ("" for a name in the current directory),
// such as the main source's name as the command line gives it.
std::string FolderOf(const std::string& path);

}  // namespace tevron
