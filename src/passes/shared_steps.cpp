/*
 * Carries out the ORG and INCLUDE work of both passes and tells the cross reference of each move,
 * unless ReferencesOf gives null, as it does throughout pass 2.
 */
#include "passes/shared_steps.h"

#include <string>

#include "common/error.h"
#include "common/text.h"
#include "encoder/encoder.h"
#include "symbols/org.h"

namespace tevron {

void MoveToOrg(std::string_view line, PassContext& context) {
  CrossReference* references = ReferencesOf(context);
  std::uint16_t address = ParseOrgOperand(line, context.symbols.equs, references);
  // An ORG to the current address passes. With the counter at 65536 every 16-bit address is lower,
  // so this throws.
  if (address < context.pass.locationCounter) throw FatalError(ErrorCode::kBadOrg);
  // The cross reference needs the old address, so it is told before the counter changes.
  if (references != nullptr) references->MovedFrom(context.pass.locationCounter);
  context.pass.locationCounter = address;
}

bool OpenIncludeFile(std::string_view rest, PassContext& context) {
  if (context.source.IncludeActive()) throw FatalError(ErrorCode::kNestedInclude);
  if (!context.source.OpenInclude(context.host, FileNameBeforeComment(rest))) return false;
  if (CrossReference* references = ReferencesOf(context)) {
    references->ReadingSource(context.source.IncludePath(), context.source.IncludeLineCounter());
  }
  return true;
}

void ReadingMainSource(PassContext& context) {
  if (CrossReference* references = ReferencesOf(context)) {
    references->ReadingSource(context.source.InputFileName(), context.source.MainLineCounter());
  }
}

void PassesDisagree() { throw FatalError(ErrorCode::kPassesDisagree); }

}  // namespace tevron
