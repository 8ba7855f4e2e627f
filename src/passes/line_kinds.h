// The line tests and pieces of work that both passes share, so that both
// treat every line alike.
#pragma once

#include <cstdint>
#include <string>

#include "passes/pass_context.h"

namespace tevron {

inline constexpr std::int32_t kCodeMemorySize = 65536;

// " END" anywhere, and the line begins with END after its leading blanks.
bool IsEndLine(const std::string& line);
bool IsOrgLine(const std::string& line);
bool IsEquLine(const std::string& line);

// Cuts the label field (column 1 up to a ":" or blank, which goes too) off
// the line and gives its name, 10 characters at most; empty when the line
// begins with a blank.
std::string CutLabelField(std::string& line);

// What is left to assemble: no comment, no blanks at either end.
std::string StatementText(std::string line);

// Sets the location counter from an ORG line; it may not move backwards.
void MoveToOrg(const std::string& line, PassContext& context);

// The INCLUDE statement on what is left of the line after its label field.
// True when the file has lines and is now the one being read.
bool OpenIncludeFile(const std::string& rest, PassContext& context);

// Moves the location counter past a statement of `size` bytes.
void AdvanceLocation(std::size_t size, PassState& pass);

}  // namespace tevron
