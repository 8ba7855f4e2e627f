#include "encoder/encoder.h"

#include <optional>

#include "common/hex.h"
#include "common/text.h"
#include "encoder/forms.h"
#include "encoder/statement.h"
#include "symbols/data_directives.h"

namespace tevron {
namespace {

enum class Match { kNo, kYes, kMalformed };

bool IsRn(const std::string& operand) {
  return operand.size() == 2 && operand[0] == 'R' && operand[1] >= '0' && operand[1] <= '7';
}

bool IsAtRi(const std::string& operand) { return operand == "@R0" || operand == "@R1"; }

Match Expect(bool matches) { return matches ? Match::kYes : Match::kNo; }

// An operand that starts like a register but is not one is malformed.
Match Strict(bool startsLike, const std::string& operand) {
  if (!startsLike) return Match::kNo;
  return IsAtRi(operand) ? Match::kYes : Match::kMalformed;
}

Match Apply(Test test, const std::string& operand) {
  switch (test) {
    case Test::kAny: return Match::kYes;
    case Test::kA: return Expect(operand == "A");
    case Test::kC: return Expect(operand == "C");
    case Test::kAB: return Expect(operand == "AB");
    case Test::kDptr: return Expect(operand == "DPTR");
    case Test::kAtDptr: return Expect(operand == "@DPTR");
    case Test::kAtAPlusDptr: return Expect(operand == "@A+DPTR");
    case Test::kAtAPlusPc: return Expect(operand == "@A+PC");
    case Test::kRn: return Expect(IsRn(operand));
    case Test::kAtRiExact: return Expect(IsAtRi(operand));
    case Test::kAtRiPrefix: return Strict(StartsWith(operand, "@R"), operand);
    case Test::kAtRiFirst: return Strict(StartsWith(operand, "@"), operand);
    case Test::kAtLater: return Expect(StartsWith(operand, "@"));
    case Test::kImmediate: return Expect(StartsWith(operand, "#"));
    case Test::kComplement: return Expect(StartsWith(operand, "/"));
    case Test::kPlainAddress:
      return (StartsWith(operand, "#") || StartsWith(operand, "/") || StartsWith(operand, "@")) ? Match::kMalformed
                                                                                                  : Match::kYes;
  }
  return Match::kNo;
}

const Form& SelectForm(const Mnemonic& mnemonic, const SplitStatement& split) {
  for (const Form& form : mnemonic.forms) {
    bool matches = true;
    bool malformed = false;
    for (std::size_t k = 0; k < 3; ++k) {
      Match match = Apply(form.tests[k], split.operands[k]);
      matches = matches && match != Match::kNo;
      malformed = malformed || match == Match::kMalformed;
    }
    if (!matches) continue;
    if (malformed || form.opcode == kErrorForm) throw FatalError(ErrorCode::kSyntax);
    return form;
  }
  throw FatalError(ErrorCode::kSyntax);  // every table ends in a catch-all form
}

int FieldWidth(Field field) { return field == Field::kWord ? 2 : field == Field::kNone ? 0 : 1; }

int FormSize(const Form& form) { return 1 + FieldWidth(form.fields[0].kind) + FieldWidth(form.fields[1].kind); }

class FormEncoder {
 public:
  FormEncoder(const Form& form, const SplitStatement& split, const EncodeContext& context)
      : form_(form), split_(split), context_(context) {}

  std::string Encode() const {
    // Fields are resolved in operand order, whatever order their bytes take.
    const FieldSpec& first = form_.fields[0];
    const FieldSpec& second = form_.fields[1];
    std::string texts[2];
    bool secondFirst = second.kind != Field::kNone && second.operand < first.operand;
    if (secondFirst) texts[1] = Resolve(second);
    texts[0] = Resolve(first);
    if (!secondFirst) texts[1] = Resolve(second);
    if (first.kind == Field::kAddr11) return texts[0];
    return Hex2(static_cast<std::uint32_t>(form_.opcode + RegisterDigit())) + texts[0] + texts[1];
  }

 private:
  // The operand's value text: without the "#" or "/" that selected the form.
  std::string_view ValueText(std::uint8_t operand) const {
    std::string_view text = split_.operands[operand - 1];
    Test test = form_.tests[operand - 1];
    if (test == Test::kImmediate || test == Test::kComplement) text.remove_prefix(1);
    return text;
  }

  std::string Resolve(const FieldSpec& field) const {
    switch (field.kind) {
      case Field::kNone: return {};
      case Field::kByte: return ResolveByte(ValueText(field.operand), context_);
      case Field::kWord: return ResolveWord(ValueText(field.operand), context_);
      case Field::kAddr11:
        return ResolveAddr11(ValueText(field.operand), static_cast<std::uint8_t>(form_.opcode), context_);
      case Field::kRel: return ResolveRelative(ValueText(field.operand), FormSize(form_), context_);
    }
    return {};
  }

  int RegisterDigit() const {
    if (form_.registerOperand == 0) return 0;
    const std::string& operand = split_.operands[form_.registerOperand - 1];
    if (form_.tests[form_.registerOperand - 1] == Test::kAtLater && !IsAtRi(operand)) {
      throw FatalError(ErrorCode::kSyntax);
    }
    return operand.back() - '0';
  }

  const Form& form_;
  const SplitStatement& split_;
  const EncodeContext& context_;
};

const Mnemonic* FindMnemonic(std::string_view name) {
  for (auto group : {ArithmeticLogicMnemonics(), DataTransferMnemonics(), BranchMnemonics()}) {
    for (const Mnemonic& mnemonic : group) {
      if (mnemonic.name == name) return &mnemonic;
    }
  }
  return nullptr;
}

}  // namespace

std::string EncodeStatement(std::string_view statement, const EncodeContext& context) {
  SplitStatement split = ScanMnemonic(statement);
  // Data directives cut their operand lists themselves.
  if (split.mnemonic == "DB") return EncodeDb(statement, context.symbols);
  if (split.mnemonic == "DW") return EncodeDw(statement, context.symbols);
  if (split.mnemonic == "DD") return EncodeDd(statement);
  ScanOperands(statement, split);
  const Mnemonic* mnemonic = FindMnemonic(split.mnemonic);
  if (mnemonic == nullptr) throw FatalError(ErrorCode::kUnknownMnemonic);
  if (split.operandCount < mnemonic->operandCount) throw FatalError(mnemonic->fewerError);
  if (split.operandCount > mnemonic->operandCount) throw FatalError(mnemonic->moreError);
  return FormEncoder(SelectForm(*mnemonic, split), split, context).Encode();
}

}  // namespace tevron
