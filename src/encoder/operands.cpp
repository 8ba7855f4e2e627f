#include "encoder/operands.h"

#include <optional>

#include "common/error.h"
#include "common/hex.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

constexpr std::int32_t kBlockOf11Bits = 0x800;

// A number, else an EQU, else (where allowed) a label.
std::optional<std::int32_t> ValueOf(std::string_view text, const EncodeContext& context, bool labelsToo) {
  if (auto number = ParseNumber(text)) return number;
  if (auto equ = LookupEqu(context.symbols, text)) return *equ;
  if (labelsToo) {
    if (auto label = LookupLabel(context.symbols, text)) return *label;
  }
  return std::nullopt;
}

// A code address that pass 1 cannot know yet: its placeholder, or error 18
// in pass 2.
std::string Unresolved(std::size_t width, const EncodeContext& context) {
  if (context.passTwo) throw FatalError(ErrorCode::kUndefinedLabel);
  return std::string(width, '-');
}

}  // namespace

std::string ResolveByte(std::string_view text, const EncodeContext& context) {
  std::optional<std::int32_t> value = ValueOf(text, context, false);
  if (!value) throw FatalError(ErrorCode::kUndefinedLabel);
  if (*value > 255) throw FatalError(ErrorCode::kOutOfRange);
  return Hex2(static_cast<std::uint32_t>(*value));
}

std::string ResolveWord(std::string_view text, const EncodeContext& context) {
  std::optional<std::int32_t> value = ValueOf(text, context, true);
  if (!value) return Unresolved(4, context);
  return Hex4(static_cast<std::uint32_t>(*value));
}

std::string ResolveAddr11(std::string_view text, std::uint8_t base, const EncodeContext& context) {
  std::optional<std::int32_t> value = ValueOf(text, context, true);
  if (!value) return Hex2(base) + Unresolved(2, context);
  std::int32_t target = *value;
  if (context.locationCounter + 2 < kBlockOf11Bits) {
    // In the first 2 KB block the target is an absolute 11-bit address; the
    // division of a negative target truncates toward zero.
    if (target > kBlockOf11Bits - 1) throw FatalError(ErrorCode::kOutOfRange);
  } else {
    // Further up the chip keeps the top five bits of the address after the
    // instruction (modulo 64 KB), so the target must lie in that 2 KB block.
    std::int32_t block = ((context.locationCounter + 2) & 0xFFFF) & ~(kBlockOf11Bits - 1);
    if (target < 0 || target > 0xFFFF || (target & ~(kBlockOf11Bits - 1)) != block) {
      throw FatalError(ErrorCode::kOutOfRange);
    }
    target &= kBlockOf11Bits - 1;
  }
  return Hex2(static_cast<std::uint32_t>((target / 256) * 32 + base)) + Hex2(static_cast<std::uint32_t>(target % 256));
}

std::string ResolveRelative(std::string_view text, int size, const EncodeContext& context) {
  // A number is the displacement itself, not a target address.
  if (auto number = ParseNumber(text)) return Hex2(static_cast<std::uint32_t>(*number));
  std::optional<std::uint16_t> target = LookupLabel(context.symbols, text);
  if (!target) return Unresolved(2, context);
  std::uint32_t next = static_cast<std::uint32_t>(context.locationCounter + size);
  if (next >= *target) {
    std::uint32_t back = (next - *target) % 65536;
    if (back > 128) throw FatalError(ErrorCode::kOutOfRange);
    return Hex2(256 - back);
  }
  std::uint32_t forward = (*target - next) % 65536;
  if (forward > 127) throw FatalError(ErrorCode::kOutOfRange);
  return Hex2(forward);
}

}  // namespace tevron
