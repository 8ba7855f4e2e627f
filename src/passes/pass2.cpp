#include "common/error.h"
#include "passes/pass_context.h"
#include "passes/shared_steps.h"

namespace tevron {
namespace {

// Lines up to the CPU declaration, which pass 1 never saw: only empty lines
// and comments stand there, and the declaration itself assembles nothing.
void ListPreamble(const ScannedLine& line, PassContext& context) {
  ListingWriter* listing = context.listing;
  if (listing == nullptr) return;
  if (context.source.MainLineNumber() == context.source.CpuDeclarationLine() || line.Kind() == LineKind::kComment) {
    listing->WithoutAddress(line.Raw());
  } else if (line.Kind() == LineKind::kEmpty) {
    listing->EndEntry();
  } else {
    listing->AddressOnly(context.pass.locationCounter, line.Raw());
  }
}

// Every label stands where pass 1 put it.
void CheckLabelAt(std::optional<std::uint16_t> address, const PassContext& context) {
  if (!address || *address != static_cast<std::uint16_t>(context.pass.locationCounter)) PassesDisagree();
}

void CheckLabel(std::string_view field, const PassContext& context) {
  CheckLabelAt(context.symbols.labels.Find(NameKey::Cut(field)), context);
}

// What pass 1 found about the next statement; there must be one.
const PassOneRecord::Statement& NextRecorded(PassOneRecord& passOne) {
  if (passOne.checkedStatements == passOne.statements.size()) PassesDisagree();
  return passOne.statements[passOne.checkedStatements++];
}

// The next `size` bytes pass 1 recorded.
std::span<const std::uint8_t> TakeRecordedBytes(std::size_t size, PassOneRecord& passOne) {
  std::span<const std::uint8_t> bytes(passOne.bytes.data() + passOne.bytesTaken, size);
  passOne.bytesTaken += size;
  return bytes;
}

// The open field pass 1 described for the next statement that is not
// final; there must be one.
const OpenField& NextOpenField(PassOneRecord& passOne) {
  if (passOne.openFieldsTaken == passOne.openFields.size()) PassesDisagree();
  return passOne.openFields[passOne.openFieldsTaken++];
}

// The statement's bytes: those pass 1 gave it when final, or else those
// with their open field settled.
std::span<const std::uint8_t> StatementBytes(PassContext& context, Code& code) {
  PassOneRecord& passOne = context.pass.passOne;
  const PassOneRecord::Statement& recorded = NextRecorded(passOne);
  std::span<const std::uint8_t> passOneBytes = TakeRecordedBytes(recorded.size, passOne);
  if (recorded.final) return passOneBytes;
  const OpenField& open = NextOpenField(passOne);
  // Only a DD item of digits that are no hexadecimal number leaves a
  // statement without a field to settle: its bytes cannot be stored.
  if (open.Empty()) throw FatalError(ErrorCode::kHexConversion);
  SettleOpenField(open, passOneBytes, EncodeContextOf(context), code);
  return code.Bytes();
}

// Stores the bytes of statements that follow one another at the location
// counter, the first of them `firstSize` bytes long, writes them to the
// HEX file and moves past them. Gives the address they start at.
std::int32_t StoreStatements(std::span<const std::uint8_t> bytes, std::size_t firstSize, PassContext& context) {
  PassState& pass = context.pass;
  if (pass.locationCounter + static_cast<std::int32_t>(bytes.size()) > kCodeMemorySize) {
    throw FatalError(ErrorCode::kCodeTooLarge);
  }
  std::int32_t start = pass.locationCounter;
  if (context.image != nullptr) context.image->Store(static_cast<std::uint32_t>(start), bytes);
  if (context.hex != nullptr) context.hex->Statements(start, bytes, firstSize);
  AdvanceLocation(bytes.size(), pass);
  pass.codeByteTotal += static_cast<std::uint32_t>(bytes.size());
  return start;
}

std::int32_t StoreStatement(std::span<const std::uint8_t> bytes, PassContext& context) {
  return StoreStatements(bytes, bytes.size(), context);
}

// The END line: every statement pass 1 met has been met again, and what
// the HEX file holds back is written.
void HandleEnd(const ScannedLine& line, PassContext& context) {
  context.pass.endSeen = true;
  if (context.pass.passOne.checkedStatements != context.pass.passOne.statements.size()) PassesDisagree();
  if (context.hex != nullptr) context.hex->End();
  if (context.listing != nullptr) context.listing->Code(context.pass.locationCounter, {}, line.Raw());
}

void HandleOrg(const ScannedLine& line, PassContext& context) {
  MoveToOrg(line.Text(), context);
  if (context.hex != nullptr) context.hex->NoteOrg();
  if (context.listing != nullptr) {
    context.listing->WithValue(static_cast<std::uint32_t>(context.pass.locationCounter), line.Raw());
  }
}

// The EQU was declared in pass 1; its entry is the next one in source order.
void ListEqu(const ScannedLine& line, PassContext& context) {
  ++context.pass.equListCursor;
  if (context.listing != nullptr) {
    context.listing->WithValue(context.symbols.equs.EntryNumbered(context.pass.equListCursor).value, line.Raw());
  }
}

void HandleInclude(const ScannedLine& line, PassContext& context) {
  bool opened = OpenIncludeFile(line.Rest(), context);
  if (context.listing == nullptr) return;
  if (opened) {
    context.listing->IncludeBanner(context.source.IncludeFileName());
  } else {
    context.listing->EndEntry();
  }
}

void HandleStatement(const ScannedLine& line, PassContext& context) {
  if (line.HasLabelField()) CheckLabel(line.LabelField(), context);
  if (line.Statement().empty()) {
    if (context.listing != nullptr) context.listing->AddressOnly(context.pass.locationCounter, line.Raw());
    return;
  }
  Code code;
  std::span<const std::uint8_t> bytes = StatementBytes(context, code);
  std::int32_t start = StoreStatement(bytes, context);
  if (context.listing != nullptr) context.listing->Code(start, bytes, line.Raw());
}

// Any line after the CPU declaration.
void HandleLine(const ScannedLine& line, PassContext& context) {
  ListingWriter* listing = context.listing;
  switch (line.Kind()) {
    case LineKind::kEmpty:
      if (listing != nullptr) listing->EndEntry();
      return;
    case LineKind::kComment:
      if (listing != nullptr) listing->WithoutAddress(line.Raw());
      return;
    case LineKind::kEnd: return HandleEnd(line, context);
    case LineKind::kOrg: return HandleOrg(line, context);
    case LineKind::kEqu: return ListEqu(line, context);
    case LineKind::kInclude: return HandleInclude(line, context);
    case LineKind::kStatement: return HandleStatement(line, context);
  }
}

// The final statements that stand before the next kept line. Their bytes
// follow one another in pass 1's record, and are stored and written as one
// run.
void StoreFinalStatementsUpTo(std::size_t statementsBefore, PassContext& context) {
  PassOneRecord& passOne = context.pass.passOne;
  std::size_t firstSize = 0;
  std::size_t size = 0;
  while (passOne.checkedStatements < statementsBefore) {
    // Every statement that is not kept has final bytes.
    const PassOneRecord::Statement& recorded = NextRecorded(passOne);
    if (!recorded.final) PassesDisagree();
    if (size == 0) firstSize = recorded.size;
    size += recorded.size;
  }
  if (size != 0) StoreStatements(TakeRecordedBytes(size, passOne), firstSize, context);
}

}  // namespace

void Pass2Line(const ScannedLine& line, PassContext& context) {
  SourceInput& source = context.source;
  if (context.listing != nullptr) context.listing->Prefix(source.LineNumber());
  if (!source.FromInclude() && source.MainLineNumber() <= source.CpuDeclarationLine()) {
    ListPreamble(line, context);
    return;
  }
  HandleLine(line, context);
}

void ReplayPass2(PassContext& context) {
  ScannedLine line;
  KeptLines::Line kept;
  for (KeptLines::Cursor cursor(context.pass.passOne.kept); cursor.Next(kept);) {
    StoreFinalStatementsUpTo(kept.statementsBefore, context);
    try {
      // The label's entry, numbered in pass 1 as it appended it, and the
      // rest of the line.
      if (kept.label != 0) CheckLabelAt(context.symbols.labels.ValueNumbered(kept.label), context);
      Code code;
      switch (kept.handling) {
        case KeptLines::Handling::kLabelOnly: break;
        case KeptLines::Handling::kLine:
          line.Scan(kept.text);
          HandleLine(line, context);
          break;
        case KeptLines::Handling::kStatement: StoreStatement(StatementBytes(context, code), context); break;
      }
    } catch (FatalError& error) {
      // The message shows the line as it stands in its file.
      std::optional<std::string> whole = ReadLineNumbered(context.host, kept.file->path, kept.lineNumber);
      error.AttachLocation({kept.file->name, kept.lineNumber, whole.value_or(std::string(kept.text)), kept.file->path,
                            kept.file->includeLine});
      throw;
    }
    if (context.pass.endSeen) return;
  }
  PassesDisagree();  // pass 1 kept its END line
}

}  // namespace tevron
