#include <vector>

#include "common/error.h"
#include "common/hex.h"
#include "encoder/encoder.h"
#include "passes/line_kinds.h"
#include "passes/pass_context.h"

namespace tevron {
namespace {

// The whole digit pairs of the code, as bytes.
std::vector<std::uint8_t> CodeBytes(const std::string& hexText) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hexText.size() / 2);
  for (std::size_t k = 0; k + 1 < hexText.size(); k += 2) {
    auto byte = HexPairValue(std::string_view(hexText).substr(k, 2));
    if (!byte) throw FatalError(ErrorCode::kHexConversion);
    bytes.push_back(*byte);
  }
  return bytes;
}

// Lines up to the CPU declaration, which pass 1 never saw: only empty lines
// and comments stand there, and the declaration itself assembles nothing.
void ListPreamble(const std::string& line, PassContext& context) {
  ListingWriter* listing = context.listing;
  if (listing == nullptr) return;
  const std::string& raw = context.source.rawLine;
  if (context.source.mainLinesRead == context.source.cpuDeclarationLine || (!line.empty() && line[0] == ';')) {
    listing->WithoutAddress(raw);
  } else if (line.empty()) {
    listing->EndEntry();
  } else {
    listing->AddressOnly(context.pass.locationCounter, raw);
  }
}

// A statement, or END with no code: stores the bytes and writes them out.
void EmitCode(const std::string& hexText, bool isEnd, PassContext& context) {
  PassState& pass = context.pass;
  std::vector<std::uint8_t> bytes = CodeBytes(hexText);
  if (pass.locationCounter + static_cast<std::int32_t>(bytes.size()) > kCodeMemorySize) {
    throw FatalError(ErrorCode::kCodeTooLarge);
  }
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    context.image.Store(static_cast<std::uint32_t>(pass.locationCounter) + static_cast<std::uint32_t>(k), bytes[k]);
  }
  if (context.hex != nullptr) {
    if (isEnd) {
      context.hex->End();
    } else {
      context.hex->Statement(bytes, pass.locationCounter);
    }
  }
  std::int32_t start = pass.locationCounter;
  AdvanceLocation(bytes.size(), pass);
  pass.codeByteTotal += static_cast<std::uint32_t>(bytes.size());
  if (context.listing != nullptr) context.listing->Code(start, hexText, context.source.rawLine);
}

void HandleOrg(const std::string& line, PassContext& context) {
  MoveToOrg(line, context);
  if (context.hex != nullptr) context.hex->NoteOrg();
  if (context.listing != nullptr) {
    context.listing->WithValue(static_cast<std::uint32_t>(context.pass.locationCounter), context.source.rawLine);
  }
}

// The EQU was declared in pass 1; its entry is the next one in source order.
void ListEqu(PassContext& context) {
  SymbolTables& symbols = context.symbols;
  ++symbols.equListCursor;
  if (context.listing != nullptr) {
    context.listing->WithValue(symbols.equs.Entry(symbols.equListCursor).value, context.source.rawLine);
  }
}

void HandleInclude(const std::string& rest, PassContext& context) {
  if (context.source.includeActive) throw FatalError(ErrorCode::kNestedInclude);
  bool opened = OpenIncludeFile(rest, context);
  if (context.listing == nullptr) return;
  if (opened) {
    context.listing->IncludeBanner(context.source.includeFileName);
  } else {
    context.listing->EndEntry();
  }
}

}  // namespace

void Pass2Line(std::string line, PassContext& context) {
  SourceInput& source = context.source;
  ListingWriter* listing = context.listing;
  if (listing != nullptr) listing->Prefix(source.includeActive ? source.includeLineNumber : source.mainLineNumber);
  if (!source.includeActive && source.mainLinesRead <= source.cpuDeclarationLine) {
    ListPreamble(line, context);
    return;
  }
  if (line.empty()) {
    if (listing != nullptr) listing->EndEntry();
    return;
  }
  if (line[0] == ';') {
    if (listing != nullptr) listing->WithoutAddress(source.rawLine);
    return;
  }
  if (IsEndLine(line)) {
    context.pass.endSeen = true;
    EmitCode("", true, context);
    return;
  }
  if (IsOrgLine(line)) {
    HandleOrg(line, context);
    return;
  }
  if (IsEquLine(line)) {
    ListEqu(context);
    return;
  }
  if (CutLabelField(line) == "INCLUDE") {
    HandleInclude(line, context);
    return;
  }
  std::string statement = StatementText(line);
  if (statement.empty()) {
    if (listing != nullptr) listing->AddressOnly(context.pass.locationCounter, source.rawLine);
    return;
  }
  EmitCode(EncodeStatement(statement, {context.symbols, true, context.pass.locationCounter}), false, context);
}

}  // namespace tevron
