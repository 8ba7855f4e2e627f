/*
 * Converts between file URIs and absolute paths, byte by byte. PathOfUri drops the scheme and an
 * optional localhost, then decodes up to a query or fragment; UriOfPath escapes whatever
 * Unreserved refuses.
 */
#include "lsp/uri.h"

#include <cstdio>

namespace tevron::lsp {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> PathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  constexpr std::string_view kLocalhost = "localhost";
  if (uri.substr(0, kLocalhost.size()) == kLocalhost) uri.remove_prefix(kLocalhost.size());
  if (uri.empty() || uri[0] != '/') return std::nullopt;
  std::string path;
  for (std::size_t k = 0; k < uri.size(); ++k) {
    // "%41" gives 4 * 16 + 1 = 65, 'A'; an incomplete or malformed escape stays as text.
    if (uri[k] == '%' && k + 2 < uri.size() && HexDigit(uri[k + 1]) >= 0 && HexDigit(uri[k + 2]) >= 0) {
      path.push_back(static_cast<char>(HexDigit(uri[k + 1]) * 16 + HexDigit(uri[k + 2])));
      k += 2;
    } else if (uri[k] == '?' || uri[k] == '#') {
      break;
    } else {
      path.push_back(uri[k]);
    }
  }
  // Tested after decoding, since "%00" can bring one in.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::string UriOfPath(std::string_view path) {
  std::string uri = "file://";
  for (char c : path) {
    if (Unreserved(c)) {
      uri.push_back(c);
    } else {
      char escape[4];
      // Without the cast a negative char would widen to eight digits and overrun the escape's two.
      std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
      uri.append(escape);
    }
  }
  return uri;
}

}  // namespace tevron::lsp
