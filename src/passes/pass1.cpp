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

// A statement is kept up to its comment, which pass 2 does not need; an
// ORG or END line whole, as its tests look at the whole line.
void KeepForPassTwo(const ScannedLine& line, std::size_t statementsBefore, PassContext& context) {
  const SourceInput& source = context.source;
  PassOneRecord& passOne = context.pass.passOne;
  if (!passOne.keepsLines) return;
  bool included = source.FromInclude();
  std::string_view text = line.Kind() == LineKind::kStatement ? line.RawBeforeComment() : line.Raw();
  passOne.keepsLines =
      passOne.kept.Keep(text, statementsBefore, included ? source.IncludeFileName() : source.InputFileName(),
                        included ? source.IncludePath() : source.InputFileName(), source.LineNumber());
}

// A statement line; true when pass 2 must see it again: it has a label to
// check or bytes to encode again.
bool HandleStatement(const ScannedLine& line, PassContext& context) {
  bool labelled = line.HasLabelField();
  if (labelled) {
    if (line.LabelField() == "INCLUDE") {
      OpenIncludeFile(line.Rest(), context);
      return false;
    }
    DefineLabel(line.LabelField(), context);
  }
  if (line.Statement().empty()) return labelled;
  Code code;
  EncodeAtLocation(line.Statement(), context, code);
  context.pass.passOne.Record(code);
  AdvanceLocation(code.Size(), context.pass);
  return labelled || !code.Final();
}

}  // namespace

void Pass1Line(const ScannedLine& line, PassContext& context) {
  std::size_t statementsBefore = context.pass.passOne.statements.size();
  switch (line.Kind()) {
    case LineKind::kEmpty:
    case LineKind::kComment: return;
    case LineKind::kEnd: context.pass.endSeen = true; break;
    case LineKind::kOrg: MoveToOrg(line.Text(), context); break;
    case LineKind::kEqu:
      ParseEquDeclaration(line.Text(), context.symbols.equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel);
      return;
    case LineKind::kStatement:
      if (!HandleStatement(line, context)) return;
      break;
  }
  KeepForPassTwo(line, statementsBefore, context);
}

}  // namespace tevron
