// The pieces of work that both passes share, so that both treat every line
// alike.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/code.h"
#include "common/error.h"
#include "encoder/encoder.h"
#include "passes/pass_context.h"

namespace tevron {

inline constexpr std::int32_t kCodeMemorySize = 65536;

// Sets the location counter from an ORG line; it may not move backwards.
void MoveToOrg(std::string_view line, PassContext& context);

// The INCLUDE statement on what is left of the line after its label field.
// True when the file has lines and is now the one being read.
bool OpenIncludeFile(std::string_view rest, PassContext& context);

// The main source's lines come now: at the pass's start, and after the
// included file's last line.
void ReadingMainSource(PassContext& context);

// Where pass 1 notes the names it meets; nothing in pass 2, which meets
// them again. Inline, as both run once a statement.
inline CrossReference* ReferencesOf(const PassContext& context) {
  return context.pass.passTwo ? nullptr : context.references;
}

// The encoder's view of where the passes stand.
inline EncodeContext EncodeContextOf(const PassContext& context) {
  return {context.symbols, context.pass.passTwo, context.pass.locationCounter, ReferencesOf(context)};
}

// Moves the location counter past a statement of `size` bytes. Inline:
// both passes do it once a statement.
inline void AdvanceLocation(std::size_t size, PassState& pass) {
  pass.locationCounter += static_cast<std::int32_t>(size);
  if (pass.locationCounter > kCodeMemorySize) throw FatalError(ErrorCode::kCodeTooLarge);
}

// The run stops when the passes disagree, rather than write code whose
// labels point elsewhere.
[[noreturn]] void PassesDisagree();

}  // namespace tevron
