// Accumulator arithmetic, logic operations, increment and decrement,
// rotations and the single-bit operations.
#include "encoder/forms.h"

namespace tevron {
namespace {

using enum OperandTest;
constexpr ErrorCode kFewer = ErrorCode::kMissingOperand;
constexpr ErrorCode kMore = ErrorCode::kTooManyOperands;

// ADD, ADDC, SUBB from their opcode base.
constexpr std::array<Form, 5> ArithmeticForms(std::int16_t b) {
  return {{
      {{kA, kImmediate}, static_cast<std::int16_t>(b + 0x04), 0, {Byte(2)}},
      {{kA, kAtRiOrBadAt}, static_cast<std::int16_t>(b + 0x06), 2},
      {{kA, kRn}, static_cast<std::int16_t>(b + 0x08), 2},
      {{kA, kAny}, static_cast<std::int16_t>(b + 0x05), 0, {Byte(2)}},
      {{kAny, kAny}, kErrorForm},
  }};
}

// ORL, ANL, XRL from their opcode base and their two carry-flag opcodes.
constexpr std::array<Form, 9> LogicForms(std::int16_t b, std::int16_t carryComplement, std::int16_t carryBit) {
  return {{
      {{kA, kImmediate}, static_cast<std::int16_t>(b + 0x04), 0, {Byte(2)}},
      {{kA, kAtRiOrBadAt}, static_cast<std::int16_t>(b + 0x06), 2},
      {{kA, kRn}, static_cast<std::int16_t>(b + 0x08), 2},
      {{kA, kAny}, static_cast<std::int16_t>(b + 0x05), 0, {Byte(2)}},
      {{kC, kComplement}, carryComplement, 0, {Byte(2)}},
      {{kC, kAny}, carryBit, 0, {Byte(2)}},
      {{kAny, kA}, static_cast<std::int16_t>(b + 0x02), 0, {Byte(1)}},
      {{kPlainAddress, kImmediate}, static_cast<std::int16_t>(b + 0x03), 0, {Byte(1), Byte(2)}},
      {{kAny, kAny}, kErrorForm},
  }};
}

constexpr auto kAdd = ArithmeticForms(0x20);
constexpr auto kAddc = ArithmeticForms(0x30);
constexpr auto kSubb = ArithmeticForms(0x90);
constexpr auto kOrl = LogicForms(0x40, 0xA0, 0x72);
constexpr auto kAnl = LogicForms(0x50, 0xB0, 0x82);
constexpr auto kXrl = LogicForms(0x60, kErrorForm, kErrorForm);

constexpr Form kInc[] = {
    {{kDptr}, 0xA3},
    {{kA}, 0x04},
    {{kAtRi}, 0x06, 1},
    {{kRn}, 0x08, 1},
    {{kAny}, 0x05, 0, {Byte(1)}},
};

constexpr Form kDec[] = {
    {{kDptr}, kErrorForm},
    {{kA}, 0x14},
    {{kAtRi}, 0x16, 1},
    {{kRn}, 0x18, 1},
    {{kAny}, 0x15, 0, {Byte(1)}},
};

// Instructions whose one operand is fixed.
constexpr std::array<Form, 2> Fixed(OperandTest operand, std::int16_t opcode) {
  return {{{{operand}, opcode}, {{kAny}, kErrorForm}}};
}

constexpr auto kDa = Fixed(kA, 0xD4);
constexpr auto kMul = Fixed(kAB, 0xA4);
constexpr auto kDiv = Fixed(kAB, 0x84);
constexpr auto kRl = Fixed(kA, 0x23);
constexpr auto kRlc = Fixed(kA, 0x33);
constexpr auto kRr = Fixed(kA, 0x03);
constexpr auto kRrc = Fixed(kA, 0x13);
constexpr auto kSwap = Fixed(kA, 0xC4);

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

constexpr Mnemonic kMnemonics[] = {
    {"ADD", 2, kFewer, kMore, kAdd},    {"ADDC", 2, kFewer, kMore, kAddc}, {"SUBB", 2, kFewer, kMore, kSubb},
    {"ORL", 2, kFewer, kMore, kOrl},    {"ANL", 2, kFewer, kMore, kAnl},   {"XRL", 2, kFewer, kMore, kXrl},
    {"INC", 1, kFewer, kMore, kInc},    {"DEC", 1, kFewer, kMore, kDec},   {"DA", 1, kFewer, kMore, kDa},
    {"MUL", 1, kFewer, kMore, kMul},    {"DIV", 1, kFewer, kMore, kDiv},   {"RL", 1, kFewer, kMore, kRl},
    {"RLC", 1, kFewer, kMore, kRlc},    {"RR", 1, kFewer, kMore, kRr},     {"RRC", 1, kFewer, kMore, kRrc},
    {"SWAP", 1, kFewer, kMore, kSwap},  {"CLR", 1, kFewer, kMore, kClr},   {"CPL", 1, kFewer, kMore, kCpl},
    {"SETB", 1, kFewer, kMore, kSetb},
};

}  // namespace

std::span<const Mnemonic> ArithmeticLogicMnemonics() { return kMnemonics; }

}  // namespace tevron
