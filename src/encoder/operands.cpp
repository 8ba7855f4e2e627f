#include "encoder/operands.h"

#include <optional>

#include "common/error.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

constexpr std::int32_t kBlockOf11Bits = 0x800;

// A number, else an EQU, else (for a code address) a label; one hash of
// the name serves both tables. A code address that is no number or EQU
// leaves its field provisional. Inlined in each resolver, which the
// compiler would otherwise leave to a call (1 % more instructions).
[[gnu::always_inline]] inline std::optional<std::int32_t> ValueOf(std::string_view text, const EncodeContext& context,
                                                                  FieldBytes* address) {
  if (auto number = ParseNumber(text)) return number;
  NameKey key = NameKey::Cut(text);
  std::size_t equ = context.symbols.equs.NumberOf(key);
  if (context.references != nullptr) [[unlikely]] {
    context.references->Use(key, text, address == nullptr ? NameRule::kEqu : NameRule::kEquThenLabel, equ);
  }
  if (equ != 0) return context.symbols.equs.ValueNumbered(equ);
  if (address == nullptr) return std::nullopt;
  address->provisional = true;
  if (auto label = context.symbols.labels.Find(key)) return *label;
  return std::nullopt;
}

// A code address that pass 1 cannot know yet: its placeholders, or error 18
// in pass 2.
void Unresolved(std::string_view text, int width, const EncodeContext& context, FieldBytes& field) {
  if (context.passTwo) RaiseNaming(ErrorCode::kUndefinedLabel, text);
  for (int k = 0; k < width; ++k) field.AppendPlaceholder();
}

FieldBytes OneByte(std::uint32_t value) {
  FieldBytes field;
  field.Append(static_cast<std::uint8_t>(value));
  return field;
}

}  // namespace

OperandKind KindOfAt(std::string_view operand) {
  if (operand == "@R0" || operand == "@R1") return OperandKind::kAtRi;
  if (operand == "@DPTR") return OperandKind::kAtDptr;
  if (operand == "@A+DPTR") return OperandKind::kAtAPlusDptr;
  if (operand == "@A+PC") return OperandKind::kAtAPlusPc;
  if (operand.size() >= 2 && operand[1] == 'R') return OperandKind::kAtROther;
  return OperandKind::kAtOther;
}

std::uint8_t ResolveByte(std::string_view text, const EncodeContext& context) {
  std::optional<std::int32_t> value = ValueOf(text, context, nullptr);
  if (!value) RaiseNaming(ErrorCode::kUndefinedLabel, text);
  if (*value > 255) RaiseNaming(ErrorCode::kOutOfRange, text);
  return static_cast<std::uint8_t>(*value);
}

FieldBytes ResolveWord(std::string_view text, const EncodeContext& context) {
  FieldBytes field;
  std::optional<std::int32_t> value = ValueOf(text, context, &field);
  if (!value) {
    Unresolved(text, 2, context, field);
    return field;
  }
  field.Append(static_cast<std::uint8_t>(*value >> 8));
  field.Append(static_cast<std::uint8_t>(*value));
  return field;
}

FieldBytes ResolveAddr11(std::string_view text, std::uint8_t base, const EncodeContext& context) {
  FieldBytes field;
  std::optional<std::int32_t> value = ValueOf(text, context, &field);
  // The bytes rest on where the statement stands, whatever the target.
  field.provisional = true;
  if (!value) {
    field.Append(base);
    Unresolved(text, 1, context, field);
    return field;
  }
  std::int32_t target = *value;
  if (context.locationCounter + 2 < kBlockOf11Bits) {
    // In the first 2 KB block the target is an absolute 11-bit address; the
    // division of a negative target truncates toward zero.
    if (target > kBlockOf11Bits - 1) RaiseNaming(ErrorCode::kOutOfRange, text);
  } else {
    // Further up the chip keeps the top five bits of the address after the
    // instruction (modulo 64 KB), so the target must lie in that 2 KB block.
    std::int32_t block = ((context.locationCounter + 2) & 0xFFFF) & ~(kBlockOf11Bits - 1);
    if (target < 0 || target > 0xFFFF || (target & ~(kBlockOf11Bits - 1)) != block) {
      RaiseNaming(ErrorCode::kOutOfRange, text);
    }
    target &= kBlockOf11Bits - 1;
  }
  field.Append(static_cast<std::uint8_t>((target / 256) * 32 + base));
  field.Append(static_cast<std::uint8_t>(target % 256));
  return field;
}

FieldBytes ResolveRelative(std::string_view text, int size, const EncodeContext& context) {
  // A number is the displacement itself, not a target address.
  if (auto number = ParseNumber(text)) return OneByte(static_cast<std::uint32_t>(*number));
  NameKey key = NameKey::Cut(text);
  std::size_t label = context.symbols.labels.NumberOf(key);
  if (context.references != nullptr) [[unlikely]] context.references->Use(key, text, NameRule::kLabel, label);
  if (label == 0) {
    FieldBytes field;
    Unresolved(text, 1, context, field);
    return field;
  }
  std::uint32_t target = context.symbols.labels.ValueNumbered(label);
  std::uint32_t next = static_cast<std::uint32_t>(context.locationCounter + size);
  std::uint32_t distance;
  if (next >= target) {
    std::uint32_t back = (next - target) % 65536;
    if (back > 128) RaiseNaming(ErrorCode::kOutOfRange, text);
    distance = 256 - back;
  } else {
    distance = (target - next) % 65536;
    if (distance > 127) RaiseNaming(ErrorCode::kOutOfRange, text);
  }
  // A distance from where the statement stands to a label.
  FieldBytes field = OneByte(distance);
  field.provisional = true;
  return field;
}

FieldBytes ResolveField(Field kind, std::string_view text, std::uint8_t detail, const EncodeContext& context) {
  switch (kind) {
    case Field::kNone: break;
    case Field::kByte: return OneByte(ResolveByte(text, context));
    case Field::kWord: return ResolveWord(text, context);
    case Field::kAddr11: return ResolveAddr11(text, detail, context);
    case Field::kRel: return ResolveRelative(text, detail, context);
  }
  return {};
}

}  // namespace tevron
