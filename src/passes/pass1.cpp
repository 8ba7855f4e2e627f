#include "common/error.h"
#include "passes/pass_context.h"
#include "passes/shared_steps.h"
#include "symbols/equ.h"

namespace tevron {
namespace {

// A label is checked against every EQU, then every label so far.
void DefineLabel(std::string_view field, PassContext& context) {
  SymbolTables& symbols = context.symbols;
  NameKey key = NameKey::Cut(field);
  if (symbols.equs.Find(key) || symbols.labels.Find(key)) throw FatalError(ErrorCode::kDuplicateLabel);
  symbols.labels.Append(key, static_cast<std::uint16_t>(context.pass.locationCounter));
}

}  // namespace

void Pass1Line(const ScannedLine& line, PassContext& context) {
  switch (line.Kind()) {
    case LineKind::kEmpty:
    case LineKind::kComment: return;
    case LineKind::kEnd: context.pass.endSeen = true; return;
    case LineKind::kOrg: MoveToOrg(line.Text(), context); return;
    case LineKind::kEqu:
      ParseEquDeclaration(line.Text(), context.symbols.equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel);
      return;
    case LineKind::kStatement: break;
  }
  if (line.HasLabelField()) {
    if (line.LabelField() == "INCLUDE") {
      OpenIncludeFile(line.Rest(), context);
      return;
    }
    DefineLabel(line.LabelField(), context);
  }
  if (line.Statement().empty()) return;
  Code code;
  EncodeAtLocation(line.Statement(), context, code);
  context.pass.passOne.Record(code);
  AdvanceLocation(code.Size(), context.pass);
}

}  // namespace tevron
