// Accumulator arithmetic, logic operations, increment and decrement,
// rotations and the single-bit operations.
#include <optional>

#include "encoder/forms.h"

namespace tevron {
namespace {

using enum OperandTest;

// ADD, ADDC, SUBB from their opcode base.
constexpr std::array<Form, 5> ArithmeticForms(std::uint8_t b) {
  // Forms are tried from the top, so the direct-address form, whose kAny takes whatever is left,
  // must stay below the immediate, indirect and register forms. The number after the opcode picks
  // the operand whose register number is added to it: ADD A,R3 gives 0x20 + 0x08 + 3 = 0x2B.
  return {{
      {{kA, kImmediate}, static_cast<std::uint8_t>(b + 0x04), 0, {Byte(2)}},
      {{kA, kAtRiOrBadAt}, static_cast<std::uint8_t>(b + 0x06), 2},
      {{kA, kRn}, static_cast<std::uint8_t>(b + 0x08), 2},
      {{kA, kAny}, static_cast<std::uint8_t>(b + 0x05), 0, {Byte(2)}},
      Refused({kAny, kAny}),
  }};
}

// The two forms with the carry flag as destination, of ORL and ANL.
struct CarryOpcodes {
  std::uint8_t complement;  // C,/bit
  std::uint8_t bit;         // C,bit
};

// Without an opcode the entry turns into a refusal instead of dropping out, so the table keeps its
// length and a C operand does not fall through to the kAny forms below.
constexpr Form CarryForm(OperandTest source, std::optional<std::uint8_t> opcode) {
  if (!opcode) return Refused({kC, source});
  return {{kC, source}, *opcode, 0, {Byte(2)}};
}

// ORL, ANL, XRL from their opcode base and their carry-flag opcodes; XRL
// has none.
constexpr std::array<Form, 9> LogicForms(std::uint8_t b, std::optional<CarryOpcodes> carry) {
  // C,/bit has to come before C,bit, whose kAny would take the complemented operand too. With an
  // address as destination, its byte goes out before the immediate: ORL 30H,#0FH becomes 43 30 0F.
  return {{
      {{kA, kImmediate}, static_cast<std::uint8_t>(b + 0x04), 0, {Byte(2)}},
      {{kA, kAtRiOrBadAt}, static_cast<std::uint8_t>(b + 0x06), 2},
      {{kA, kRn}, static_cast<std::uint8_t>(b + 0x08), 2},
      {{kA, kAny}, static_cast<std::uint8_t>(b + 0x05), 0, {Byte(2)}},
      CarryForm(kComplement, carry ? std::optional(carry->complement) : std::nullopt),
      CarryForm(kAny, carry ? std::optional(carry->bit) : std::nullopt),
      {{kAny, kA}, static_cast<std::uint8_t>(b + 0x02), 0, {Byte(1)}},
      {{kPlainAddress, kImmediate}, static_cast<std::uint8_t>(b + 0x03), 0, {Byte(1), Byte(2)}},
      Refused({kAny, kAny}),
  }};
}

constexpr auto kAdd = ArithmeticForms(0x20);
constexpr auto kAddc = ArithmeticForms(0x30);
constexpr auto kSubb = ArithmeticForms(0x90);
// The carry opcodes lie outside the block that starts at the base, so they are passed in and not
// computed from it.
constexpr auto kOrl = LogicForms(0x40, CarryOpcodes{0xA0, 0x72});
constexpr auto kAnl = LogicForms(0x50, CarryOpcodes{0xB0, 0x82});
constexpr auto kXrl = LogicForms(0x60, std::nullopt);

constexpr Form kInc[] = {
    {{kDptr}, 0xA3},
    {{kA}, 0x04},
    {{kAtRi}, 0x06, 1},
    {{kRn}, 0x08, 1},
    {{kAny}, 0x05, 0, {Byte(1)}},
};

// The 8051 has no DEC DPTR. Refusing it first keeps DPTR from reaching the kAny form, which would
// treat it as a direct address.
constexpr Form kDec[] = {
    Refused({kDptr}),
    {{kA}, 0x14},
    {{kAtRi}, 0x16, 1},
    {{kRn}, 0x18, 1},
    {{kAny}, 0x15, 0, {Byte(1)}},
};

// Instructions whose one operand is fixed.
constexpr std::array<Form, 2> Fixed(OperandTest operand, std::uint8_t opcode) {
  // No operand bytes follow, so the instruction is the opcode alone; an operand other than the
  // fixed one is refused.
  return {{{{operand}, opcode}, Refused({kAny})}};
}

constexpr auto kDa = Fixed(kA, 0xD4);
constexpr auto kMul = Fixed(kAB, 0xA4);
constexpr auto kDiv = Fixed(kAB, 0x84);
constexpr auto kRl = Fixed(kA, 0x23);
constexpr auto kRlc = Fixed(kA, 0x33);
constexpr auto kRr = Fixed(kA, 0x03);
constexpr auto kRrc = Fixed(kA, 0x13);
constexpr auto kSwap = Fixed(kA, 0xC4);

// A and C have opcodes of their own and must be tested before kAny, which takes a bit address: CLR
// 20H becomes C2 20.
constexpr Form kClr[] = {
    {{kA}, 0xE4},
    {{kC}, 0xC3},
    {{kAny}, 0xC2, 0, {Byte(1)}},
};

constexpr Form kCpl[] = {
    {{kA}, 0xF4},
    {{kC}, 0xB3},
    {{kAny}, 0xB2, 0, {Byte(1)}},
};

constexpr Form kSetb[] = {
    {{kC}, 0xD3},
    {{kAny}, 0xD2, 0, {Byte(1)}},
};

// The number is the operand count, and it must agree with the number of tests in each form of the
// table beside it.
constexpr Mnemonic kMnemonics[] = {
    {"ADD", 2, kAdd},    {"ADDC", 2, kAddc}, {"SUBB", 2, kSubb},
    {"ORL", 2, kOrl},    {"ANL", 2, kAnl},   {"XRL", 2, kXrl},
    {"INC", 1, kInc},    {"DEC", 1, kDec},   {"DA", 1, kDa},
    {"MUL", 1, kMul},    {"DIV", 1, kDiv},   {"RL", 1, kRl},
    {"RLC", 1, kRlc},    {"RR", 1, kRr},     {"RRC", 1, kRrc},
    {"SWAP", 1, kSwap},  {"CLR", 1, kClr},   {"CPL", 1, kCpl},
    {"SETB", 1, kSetb},
};

}  // namespace

std::span<const Mnemonic> ArithmeticLogicMnemonics() { return kMnemonics; }

}  // namespace tevron
