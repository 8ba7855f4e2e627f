#include "symbols/equ.h"

#include <optional>
#include <string>

#include "common/text.h"
#include "symbols/loose_value.h"

namespace tevron {
namespace {

constexpr std::size_t kMaxValueLength = 10;

// The name runs from column 1 to the first blank; reaching the letters EQU
// first means there is no name before them.
std::optional<std::string> DeclaredName(std::string_view line, std::size_t equAt) {
  std::string name;
  for (std::size_t i = 0; i < line.size() && line[i] != ' '; ++i) {
    if (i == equAt) return std::nullopt;
    if (name.size() < kSymbolNameLength) name.push_back(line[i]);
  }
  return RemoveFirst(name, ':');
}

std::string ValueText(std::string_view line, std::size_t equAt) {
  std::size_t start = line.find_first_not_of(' ', equAt + 3);
  if (start == std::string_view::npos) return {};
  std::size_t end = line.find(' ', start);
  return CutTo(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
               kMaxValueLength);
}

}  // namespace

bool ParseEquDeclaration(std::string_view line, SymbolTable& equs, ErrorCode syntaxError,
                         ErrorCode duplicateError) {
  std::size_t equAt = line.find("EQU");
  if (equAt == std::string_view::npos) return false;
  std::optional<std::string> name = DeclaredName(line, equAt);
  if (!name) throw FatalError(syntaxError);
  if (equs.Find(*name)) throw FatalError(duplicateError);
  std::optional<std::int32_t> value = ResolveLooseValue(ValueText(line, equAt), equs, CharacterConstant::kAccepted);
  if (!value) throw FatalError(syntaxError);
  equs.Append(*name, static_cast<std::uint16_t>(*value));
  return true;
}

}  // namespace tevron
