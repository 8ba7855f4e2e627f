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

// The path of the regular file that `name` stands for, looked up first as
// written (relative to the current directory), then in each of
// `fallbackFolders`; nothing when there is none.
std::optional<std::string> FindNamedFile(Host& host, const std::string& name,
                                         const std::vector<std::string>& fallbackFolders = {});

}  // namespace tevron
