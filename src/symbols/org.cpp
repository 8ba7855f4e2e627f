#include "symbols/org.h"

#include <optional>
#include <string>

#include "common/text.h"
#include "symbols/loose_value.h"

namespace tevron {
namespace {

constexpr std::size_t kMaxOrgOperandLength = 17;

// Every non-blank character behind the letters ORG, cut to 17, then without
// its comment.
std::string OrgOperand(std::string_view line) {
  std::size_t orgAt = line.find("ORG");
  if (orgAt == std::string_view::npos) return {};
  return CutAtSemicolon(CutTo(RemoveAll(line.substr(orgAt + 3), ' '), kMaxOrgOperandLength));
}

// Only the hexadecimal and decimal steps can give more than 65535; a
// negative value passes and keeps its low 16 bits.
std::uint16_t CheckedAddress(std::int32_t value) {
  if (value > 65535) throw FatalError(ErrorCode::kOutOfRange);
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::uint16_t ParseOrgOperand(std::string_view line, const SymbolTable& equs, CrossReference* references) {
  std::string operand = OrgOperand(line);
  std::optional<std::int32_t> value = ResolveLooseValue(operand, equs, CharacterConstant::kRefused, references);
  if (!value) throw FatalError(ErrorCode::kBadOrg).AttachSubject(operand);
  return CheckedAddress(*value);
}

}  // namespace tevron
