// File URIs as the protocol names documents, and the paths the host takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tevron::lsp {

// The absolute path of a "file:" URI (percent escapes decoded), or none for
// another scheme, a remote host or a path that is not absolute.
std::optional<std::string> PathOfUri(std::string_view uri);
// The URI of an absolute path.
std::string UriOfPath(std::string_view path);

}  // namespace tevron::lsp
