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
#include "encoder/operands.h"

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

struct FieldSpec {
  Field kind = Field::kNone;
  std::uint8_t operand = 0;  // 1 to 3
};

struct Form {
  std::array<OperandTest, 3> tests{};
  std::uint8_t opcode = 0;
  std::uint8_t registerOperand = 0;  // 0: no register digit
  std::array<FieldSpec, 2> fields{};
  // Operands that come this far name a form the instruction does not
  // have: error 16, rather than a later form's code.
  bool refused = false;
};

constexpr Form Refused(std::array<OperandTest, 3> tests) {
  Form form;
  form.tests = tests;
  form.refused = true;
  return form;
}

// How a test judges an operand of a given kind.
enum class Match : std::uint8_t { kNo, kYes, kMalformed };

inline constexpr bool BeginsWithAt(OperandKind kind) {
  using enum OperandKind;
  return kind == kAtDptr || kind == kAtAPlusDptr || kind == kAtAPlusPc || kind == kAtRi || kind == kAtROther ||
         kind == kAtOther;
}

inline constexpr Match Expect(bool matches) { return matches ? Match::kYes : Match::kNo; }

// An operand that begins like an indirect register but is not one is
// malformed.
inline constexpr Match StrictAtRi(bool beginsLike, OperandKind kind) {
  if (!beginsLike) return Match::kNo;
  return kind == OperandKind::kAtRi ? Match::kYes : Match::kMalformed;
}

inline constexpr Match Apply(OperandTest test, OperandKind kind) {
  using enum OperandKind;
  switch (test) {
    case OperandTest::kAny: return Match::kYes;
    case OperandTest::kA: return Expect(kind == kA);
    case OperandTest::kC: return Expect(kind == kC);
    case OperandTest::kAB: return Expect(kind == kAB);
    case OperandTest::kDptr: return Expect(kind == kDptr);
    case OperandTest::kAtDptr: return Expect(kind == kAtDptr);
    case OperandTest::kAtAPlusDptr: return Expect(kind == kAtAPlusDptr);
    case OperandTest::kAtAPlusPc: return Expect(kind == kAtAPlusPc);
    case OperandTest::kRn: return Expect(kind == kRn);
    case OperandTest::kAtRi: return Expect(kind == kAtRi);
    case OperandTest::kAtRiOrBadAtR: return StrictAtRi(kind == kAtRi || kind == kAtROther, kind);
    case OperandTest::kAtRiOrBadAt: return StrictAtRi(BeginsWithAt(kind), kind);
    case OperandTest::kAtCheckedLast: return Expect(BeginsWithAt(kind));
    case OperandTest::kImmediate: return Expect(kind == kImmediate);
    case OperandTest::kComplement: return Expect(kind == kComplement);
    case OperandTest::kPlainAddress:
      return (kind == kImmediate || kind == kComplement || BeginsWithAt(kind)) ? Match::kMalformed : Match::kYes;
  }
  return Match::kNo;
}

inline constexpr std::size_t kKindCount = static_cast<std::size_t>(OperandKind::kComplement) + 1;

// The form a statement takes, by the kinds of its first two operands (no
// form tests a third one): the first form that both pass, worked out from
// the table when the program is compiled. A form that finds an operand
// malformed, or that the instruction does not have, is no choice: error 16.
class FormChoice {
 public:
  static constexpr std::uint8_t kNone = 0xFF;

  constexpr explicit FormChoice(std::span<const Form> forms) {
    for (std::size_t first = 0; first < kKindCount; ++first) {
      for (std::size_t second = 0; second < kKindCount; ++second) {
        choices_[first * kKindCount + second] =
            Choose(forms, static_cast<OperandKind>(first), static_cast<OperandKind>(second));
      }
    }
  }

  std::uint8_t Of(OperandKind first, OperandKind second) const {
    return choices_[static_cast<std::size_t>(first) * kKindCount + static_cast<std::size_t>(second)];
  }

 private:
  static constexpr std::uint8_t Choose(std::span<const Form> forms, OperandKind first, OperandKind second) {
    for (std::size_t k = 0; k < forms.size(); ++k) {
      const Form& form = forms[k];
      if (form.tests[2] != OperandTest::kAny) throw "a form tests a third operand";
      Match a = Apply(form.tests[0], first);
      Match b = Apply(form.tests[1], second);
      if (a == Match::kNo || b == Match::kNo) continue;
      if (a == Match::kMalformed || b == Match::kMalformed || form.refused) return kNone;
      return static_cast<std::uint8_t>(k);
    }
    return kNone;
  }

  std::array<std::uint8_t, kKindCount * kKindCount> choices_{};
};

struct Mnemonic {
  std::string_view name;
  int operandCount;
  std::span<const Form> forms;
  ErrorCode fewerError = ErrorCode::kMissingOperand;  // fewer operands than operandCount
  ErrorCode moreError = ErrorCode::kTooManyOperands;  // more operands
  FormChoice choice{forms};
};

constexpr FieldSpec Byte(std::uint8_t operand) { return {Field::kByte, operand}; }
constexpr FieldSpec Word(std::uint8_t operand) { return {Field::kWord, operand}; }
constexpr FieldSpec Addr11(std::uint8_t operand) { return {Field::kAddr11, operand}; }
constexpr FieldSpec Rel(std::uint8_t operand) { return {Field::kRel, operand}; }

std::span<const Mnemonic> ArithmeticLogicMnemonics();
std::span<const Mnemonic> DataTransferMnemonics();
std::span<const Mnemonic> BranchMnemonics();

}  // namespace tevron
