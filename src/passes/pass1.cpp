#include "common/error.h"
#include "encoder/encoder.h"
#include "passes/line_kinds.h"
#include "passes/pass_context.h"
#include "symbols/equ.h"

namespace tevron {
namespace {

// A label is checked against every EQU, then every label so far.
void DefineLabel(const std::string& name, PassContext& context) {
  SymbolTables& symbols = context.symbols;
  if (symbols.equs.Find(name) || symbols.labels.Find(name)) throw FatalError(ErrorCode::kDuplicateLabel);
  symbols.labels.Append(name, static_cast<std::uint16_t>(context.pass.locationCounter));
}

}  // namespace

void Pass1Line(std::string line, PassContext& context) {
  if (line.empty() || line[0] == ';') return;
  if (IsEndLine(line)) {
    context.pass.endSeen = true;
    return;
  }
  if (IsOrgLine(line)) {
    MoveToOrg(line, context);
    return;
  }
  if (IsEquLine(line)) {
    ParseEquDeclaration(line, context.symbols.equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel);
    return;
  }
  if (line[0] != ' ') {
    std::string name = CutLabelField(line);
    if (name == "INCLUDE") {
      if (context.source.includeActive) throw FatalError(ErrorCode::kNestedInclude);
      OpenIncludeFile(line, context);
      return;
    }
    DefineLabel(name, context);
  }
  std::string statement = StatementText(line);
  if (statement.empty()) return;
  std::string hexText = EncodeStatement(statement, {context.symbols, false, context.pass.locationCounter});
  AdvanceLocation(hexText.size() / 2, context.pass);
}

}  // namespace tevron
