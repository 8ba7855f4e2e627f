#include "common/error.h"
#include "passes/pass_context.h"
#include "passes/shared_steps.h"
#include "symbols/equ.h"

namespace tevron {
namespace {

// A label is checked against every EQU, then every label so far. Gives
// its entry's number.
std::size_t DefineLabel(std::string_view field, PassContext& context) {
  SymbolTables& symbols = context.symbols;
  NameKey key = NameKey::Cut(field);
  // One probe of the labels' index both finds the name new and appends it.
  SymbolTable::Place place = symbols.labels.Locate(key);
  if (symbols.equs.Find(key) || place.Number() != 0) RaiseNaming(ErrorCode::kDuplicateLabel, field);
  auto address = static_cast<std::uint16_t>(context.pass.locationCounter);
  symbols.labels.AppendAt(place, key, address);
  if (context.references != nullptr) context.references->Define(SymbolKind::kLabel, field);
  return symbols.labels.Count();
}

// What pass 2 needs again of a line: the label it defined, to check its
// address; and, when it is to be handled again, an ORG or END line whole,
// as their tests look at the whole line, or a statement that is not final.
void KeepForPassTwo(const ScannedLine& line, std::size_t statementsBefore, std::size_t label, bool handleAgain,
                    PassContext& context) {
  const SourceInput& source = context.source;
  PassOneRecord& passOne = context.pass.passOne;
  if (!passOne.keepsLines) return;
  using Handling = KeptLines::Handling;
  KeptLines::Line kept{statementsBefore, label, nullptr, source.LineNumber(), {}, Handling::kLabelOnly};
  if (handleAgain && line.Kind() != LineKind::kStatement) {
    kept.text = line.Raw();
    kept.handling = Handling::kLine;
  } else if (handleAgain) {
    kept.text = line.Statement();
    kept.handling = Handling::kStatement;
  }
  bool included = source.FromInclude();
  KeptLines::FileNames file{source.InputFileName(), source.InputFileName()};
  if (included) file = {source.IncludeFileName(), source.IncludePath(), source.MainLineNumber()};
  passOne.kept.Keep(kept, file);
}

// A statement line. Sets `label` to the number of the label entry it
// defines; true when its bytes are not final.
bool HandleStatement(const ScannedLine& line, PassContext& context, std::size_t& label) {
  if (line.HasLabelField()) label = DefineLabel(line.LabelField(), context);
  if (line.Statement().empty()) return false;
  Code code;
  OpenField open;
  EncodeStatement(line.Statement(), EncodeContextOf(context), code, &open);
  bool final = code.Final();  // before Record's stores, which would make it be asked again
  context.pass.passOne.Record(code, final, open);
  std::size_t size = code.Size();  // kept, as the notes' stores could be to the code for all the compiler knows
  if (context.references != nullptr) context.references->Code(size);
  AdvanceLocation(size, context.pass);
  return !final;
}

// A word of more than ten characters, whose name may have lost a ":"
// that its spelling keeps. Apart from DefineEqu, so that a run without
// the cross-reference does not make room for what only it needs.
[[gnu::noinline]] void NoteLongEqu(std::string_view word, CrossReference& references) {
  std::string room;
  std::string_view spelling = EquSpelling(word, room);
  references.Define(SymbolKind::kEqu, spelling, spelling.data() == word.data());
}

// Mostly the word has at most ten characters: without its first ":" it
// is then the entry's name as it stands, and nothing is looked at again.
void NoteEqu(std::string_view word, CrossReference& references) {
  if (word.size() > kSymbolNameLength) [[unlikely]] return NoteLongEqu(word, references);
  references.Define(SymbolKind::kEqu, word);
}

void DefineEqu(const ScannedLine& line, PassContext& context) {
  SymbolTable& equs = context.symbols.equs;
  std::optional<std::string_view> word =
      ParseEquDeclaration(line.Text(), equs, ErrorCode::kBadEqu, ErrorCode::kDuplicateLabel, context.references);
  if (context.references != nullptr && word) NoteEqu(*word, *context.references);
}

// Inlined in both of Pass1Line's paths: a run without warnings pays one
// branch a line for them, not a call as well.
[[gnu::always_inline]] inline void HandleLine(const ScannedLine& line, PassContext& context) {
  std::size_t statementsBefore = context.pass.passOne.statements.size();
  std::size_t label = 0;
  bool handleAgain = true;
  switch (line.Kind()) {
    case LineKind::kEmpty:
    case LineKind::kComment: return;
    case LineKind::kEnd: context.pass.endSeen = true; break;
    case LineKind::kOrg: MoveToOrg(line.Text(), context); break;
    case LineKind::kEqu: DefineEqu(line, context); return;
    case LineKind::kInclude: OpenIncludeFile(line.Rest(), context); return;
    case LineKind::kStatement:
      handleAgain = HandleStatement(line, context, label);
      if (!handleAgain && label == 0) return;
      break;
  }
  KeepForPassTwo(line, statementsBefore, label, handleAgain, context);
}

}  // namespace

void Pass1Line(const ScannedLine& line, PassContext& context) {
  if (context.warnings == nullptr) return HandleLine(line, context);
  context.warnings->CheckLineKind(line, context.source);
  HandleLine(line, context);
  context.warnings->CheckLineContent(line, context.source, context.symbols);
}

}  // namespace tevron
