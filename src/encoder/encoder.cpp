#include "encoder/encoder.h"

#include <algorithm>
#include <array>

#include "common/text.h"
#include "encoder/forms.h"
#include "encoder/statement.h"
#include "encoder/data_directives.h"

namespace tevron {
namespace {

using Kinds = std::array<OperandKind, 3>;

const Form& SelectForm(const Mnemonic& mnemonic, const Kinds& kinds) {
  std::uint8_t choice = mnemonic.choice.Of(kinds[0], kinds[1]);
  if (choice >= mnemonic.forms.size()) throw FatalError(ErrorCode::kSyntax);
  return mnemonic.forms[choice];
}

int FieldWidth(Field field) { return field == Field::kWord ? 2 : field == Field::kNone ? 0 : 1; }

int FormSize(const Form& form) { return 1 + FieldWidth(form.fields[0].kind) + FieldWidth(form.fields[1].kind); }

class FormEncoder {
 public:
  FormEncoder(const Form& form, const SplitStatement& split, const Kinds& kinds, const EncodeContext& context)
      : form_(form), split_(split), kinds_(kinds), context_(context) {}

  void Encode(Code& code, OpenField* open) const {
    // Fields are resolved in operand order, whatever order their bytes take.
    const FieldSpec& first = form_.fields[0];
    const FieldSpec& second = form_.fields[1];
    FieldBytes fields[2];
    bool secondFirst = second.kind != Field::kNone && second.operand < first.operand;
    if (secondFirst) fields[1] = Resolve(second);
    fields[0] = Resolve(first);
    if (!secondFirst) fields[1] = Resolve(second);
    code.Clear();
    if (fields[0].provisional || fields[1].provisional) code.MarkProvisional();
    std::size_t opcodeBytes = 0;
    if (first.kind != Field::kAddr11) {
      code.Append(static_cast<std::uint8_t>(form_.opcode + RegisterDigit()));
      opcodeBytes = 1;
    }
    for (const FieldBytes& field : fields) {
      for (std::uint8_t k = 0; k < field.count; ++k) {
        if ((field.placeholders >> k & 1u) != 0) {
          code.AppendPlaceholder();
        } else {
          code.Append(field.bytes[k]);
        }
      }
    }
    if (open == nullptr || fields[0].Open() == fields[1].Open()) return;
    if (fields[0].Open()) {
      open->Set(first.kind, opcodeBytes, Detail(first), ValueText(first.operand));
    } else {
      open->Set(second.kind, opcodeBytes + fields[0].count, Detail(second), ValueText(second.operand));
    }
  }

 private:
  // The operand's value text: without the "#" or "/" that selected the form.
  std::string_view ValueText(std::uint8_t operand) const {
    std::string_view text = split_.operands[operand - 1].View();
    OperandTest test = form_.tests[operand - 1];
    if (test == OperandTest::kImmediate || test == OperandTest::kComplement) text.remove_prefix(1);
    return text;
  }

  std::uint8_t Detail(const FieldSpec& field) const {
    if (field.kind == Field::kAddr11) return form_.opcode;
    if (field.kind == Field::kRel) return static_cast<std::uint8_t>(FormSize(form_));
    return 0;
  }

  FieldBytes Resolve(const FieldSpec& field) const {
    if (field.kind == Field::kNone) return {};
    return ResolveField(field.kind, ValueText(field.operand), Detail(field), context_);
  }

  int RegisterDigit() const {
    if (form_.registerOperand == 0) return 0;
    std::size_t index = form_.registerOperand - 1u;
    if (form_.tests[index] == OperandTest::kAtCheckedLast && kinds_[index] != OperandKind::kAtRi) {
      throw FatalError(ErrorCode::kSyntax);
    }
    return split_.operands[index].View().back() - '0';
  }

  const Form& form_;
  const SplitStatement& split_;
  const Kinds& kinds_;
  const EncodeContext& context_;
};

// Every mnemonic by name, found with one probe of a small open hash table;
// where a name stood twice, its first entry would win. A name of up to
// eight characters is packed into one word, which both hashes and compares
// it; no mnemonic is longer, and a mnemonic holds no character below 33, so
// the zeros behind a name keep names apart.
class MnemonicIndex {
 public:
  MnemonicIndex() {
    for (auto group : {ArithmeticLogicMnemonics(), DataTransferMnemonics(), BranchMnemonics()}) {
      for (const Mnemonic& mnemonic : group) {
        std::uint64_t packed = Packed(mnemonic.name);
        std::size_t slot = Slot(packed);
        if (slots_[slot].mnemonic == nullptr) slots_[slot] = {packed, &mnemonic};
      }
    }
  }

  const Mnemonic* Find(std::string_view name) const {
    if (name.size() > 8) return nullptr;
    return slots_[Slot(Packed(name))].mnemonic;
  }

 private:
  static constexpr unsigned kSlotBits = 8;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  // Chosen so that every mnemonic has a slot of its own: a name is found
  // at the first probe.
  static constexpr std::uint64_t kMultiplier = 0x3E5838EFB7B1831Bu;

  struct Entry {
    std::uint64_t packed = 0;
    const Mnemonic* mnemonic = nullptr;
  };

  static std::uint64_t Packed(std::string_view name) { return LittleWord(name.data(), std::min<std::size_t>(name.size(), 8)); }

  // The slot that holds the name, or the free slot where it would go.
  std::size_t Slot(std::uint64_t packed) const {
    std::size_t slot = static_cast<std::size_t>((packed * kMultiplier) >> (64 - kSlotBits));
    while (slots_[slot].mnemonic != nullptr && slots_[slot].packed != packed) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }

  std::array<Entry, kSlots> slots_{};
};

// Kept inline in every statement's encoding even though the warnings look
// names up too: the call would cost 1 % of a run's instructions.
[[gnu::always_inline]] inline const Mnemonic* FindMnemonic(std::string_view name) {
  static const MnemonicIndex index;
  return index.Find(name);
}

}  // namespace

void OpenField::Set(Field kind, std::size_t at, std::uint8_t detail, std::string_view text) {
  kind_ = kind;
  at_ = static_cast<std::uint8_t>(at);
  detail_ = detail;
  length_ = static_cast<std::uint8_t>(text.copy(text_.data(), text_.size()));
}

void EncodeStatement(std::string_view statement, const EncodeContext& context, Code& code, OpenField* open) {
  SplitStatement split;
  ScanMnemonic(statement, split);
  std::string_view name = split.mnemonic.View();
  // Most statements are instructions, and need not be told from the data
  // directives, which cut their operand lists themselves.
  const Mnemonic* mnemonic = FindMnemonic(name);
  if (mnemonic == nullptr) {
    if (name == "DB") return EncodeDb(statement, context.symbols, code, context.references);
    if (name == "DW") return EncodeDw(statement, context.symbols, code, context.references);
    if (name == "DD") return EncodeDd(statement, code);
  }
  // The operands' errors come before an unknown mnemonic's.
  ScanOperands(statement, split);
  if (mnemonic == nullptr) RaiseNaming(ErrorCode::kUnknownMnemonic, statement);
  if (split.operandCount < mnemonic->operandCount) throw FatalError(mnemonic->fewerError);
  if (split.operandCount > mnemonic->operandCount) throw FatalError(mnemonic->moreError);
  // Operands past the count are empty, of kind kValue.
  Kinds kinds{};
  for (std::size_t k = 0; k < static_cast<std::size_t>(split.operandCount); ++k) {
    kinds[k] = KindOf(split.operands[k].View());
  }
  FormEncoder(SelectForm(*mnemonic, kinds), split, kinds, context).Encode(code, open);
}

bool IsMnemonicOrData(std::string_view word) {
  return word == "DB" || word == "DW" || word == "DD" || FindMnemonic(word) != nullptr;
}

int RelativeTargetOperand(std::string_view name) {
  const Mnemonic* mnemonic = FindMnemonic(name);
  if (mnemonic == nullptr) return 0;
  for (const Form& form : mnemonic->forms) {
    for (const FieldSpec& field : form.fields) {
      if (field.kind == Field::kRel) return field.operand;
    }
  }
  return 0;
}

std::vector<std::string_view> MnemonicNames() {
  std::vector<std::string_view> names;
  for (auto group : {ArithmeticLogicMnemonics(), DataTransferMnemonics(), BranchMnemonics()}) {
    for (const Mnemonic& mnemonic : group) names.push_back(mnemonic.name);
  }
  return names;
}

}  // namespace tevron
