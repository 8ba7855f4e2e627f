#include "symbols/org.h"

#include <string>

#include "common/text.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

constexpr std::size_t kMaxOrgOperandLength = 17;

// Every non-blank character behind the letters ORG, cut to 17, then without
// its comment.
std::string OrgOperand(std::string_view line) {
  std::size_t orgAt = line.find("ORG");
  std::string operand =
      orgAt == std::string_view::npos ? std::string() : CutTo(RemoveAll(line.substr(orgAt + 3), ' '), kMaxOrgOperandLength);
  std::size_t comment = operand.find(';');
  if (comment != std::string::npos) operand.erase(comment);
  return operand;
}

std::uint16_t CheckedAddress(std::int32_t value) {
  if (value > 65535) throw FatalError(ErrorCode::kOutOfRange);
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::uint16_t ParseOrgOperand(std::string_view line, const SymbolTable& equs) {
  std::string operand = OrgOperand(line);
  if (Contains(operand, "H")) {
    operand = HexCandidate(operand);
    if (auto value = ConvertInteger(operand)) return CheckedAddress(*value);
  }
  if (Contains(operand, "B")) {
    operand = RemoveFirst(operand, 'B');
    if (auto value = ParseBinaryDigits(operand)) return static_cast<std::uint16_t>(*value);
  }
  if (auto value = ConvertInteger(operand)) return CheckedAddress(*value);
  if (auto value = equs.Find(operand)) return *value;
  throw FatalError(ErrorCode::kBadOrg);
}

}  // namespace tevron
