// The instruction set as data. Each mnemonic has an ordered table of forms;
// the first form whose operand tests all match is the one assembled. A form
// gives the opcode, the operand whose register digit (Rn or @Ri) is added to
// it, and the operands that supply the following bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/error.h"

namespace tevron {

// What a form asks of one operand. Each test is decided by the operand's
// kind alone (encoder/operands.h).
enum class OperandTest : std::uint8_t {
  kAny,                // anything (also: no operand in this position)
  kA,                  // "A"
  kC,                  // "C"
  kAB,                 // "AB"
  kDptr,               // "DPTR"
  kAtDptr,             // "@DPTR"
  kAtAPlusDptr,        // "@A+DPTR"
  kAtAPlusPc,          // "@A+PC"
  kRn,                 // "R0" to "R7"
  kAtRi,               // "@R0" or "@R1"; anything else goes on to the next form
  kAtRiOrBadAtR,       // begins with "@R": then it must be "@R0" or "@R1" (else error 16)
  kAtRiOrBadAt,        // begins with "@": then it must be "@R0" or "@R1" (else error 16)
  kAtCheckedLast,      // begins with "@": checked to be "@R0" or "@R1" after the other operands are resolved
  kImmediate,          // begins with "#"; the value follows it
  kComplement,         // begins with "/"; the bit address follows it
  kPlainAddress,       // must not begin with "#", "/" or "@" (else error 16)
};

enum class Field : std::uint8_t {
  kNone,
  kByte,    // ResolveByte: 1 byte
  kWord,    // ResolveWord: 2 bytes
  kAddr11,  // ResolveAddr11: makes the opcode and the byte after it
  kRel,     // ResolveRelative: 1 byte, counted from the next instruction
};

struct FieldSpec {
  Field kind = Field::kNone;
  std::uint8_t operand = 0;  // 1 to 3
};

inline constexpr std::int16_t kErrorForm = -1;  // a form the instruction does not have: error 16

struct Form {
  std::array<OperandTest, 3> tests{};
  std::int16_t opcode = kErrorForm;
  std::uint8_t registerOperand = 0;  // 0: no register digit
  std::array<FieldSpec, 2> fields{};
};

struct Mnemonic {
  std::string_view name;
  int operandCount;
  ErrorCode fewerError;  // fewer operands than operandCount
  ErrorCode moreError;   // more operands
  std::span<const Form> forms;
};

constexpr FieldSpec Byte(std::uint8_t operand) { return {Field::kByte, operand}; }
constexpr FieldSpec Word(std::uint8_t operand) { return {Field::kWord, operand}; }
constexpr FieldSpec Addr11(std::uint8_t operand) { return {Field::kAddr11, operand}; }
constexpr FieldSpec Rel(std::uint8_t operand) { return {Field::kRel, operand}; }

std::span<const Mnemonic> ArithmeticLogicMnemonics();
std::span<const Mnemonic> DataTransferMnemonics();
std::span<const Mnemonic> BranchMnemonics();

}  // namespace tevron
