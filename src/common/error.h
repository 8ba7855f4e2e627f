// The one fatal error of the assembler: every fault ends the run, so the code
// that finds it throws a FatalError and the driver reports it once.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace tevron {

enum class ErrorCode : std::uint8_t {
  kNoInputFile = 1,
  kOutOfMemory = 2,
  kInputNotFound = 3,
  kNoCpuDeclaration = 4,
  kBadCpuDeclaration = 5,
  kDefinitionNotFound = 6,
  kNoDefinitions = 7,
  kBadDefinitionEqu = 8,
  kDuplicateDefinition = 9,
  kBadEqu = 10,
  kDuplicateLabel = 11,
  kUnknownMnemonic = 12,
  kNoEnd = 13,
  kBadOrg = 14,
  kSyntax = 16,
  kTooManyOperands = 17,
  kUndefinedLabel = 18,
  kOutOfRange = 19,
  kMissingOperand = 20,
  kHexConversion = 21,
  kIncludeNotFound = 22,
  kNestedInclude = 23,
  kCodeTooLarge = 24,
  kTooManyEqus = 25,
  kTooManyLabels = 26,
  // Not a numbered message of its own: an output file that cannot be
  // created or written. It carries the file's name.
  kWriteFailed = 100,
};

class FatalError : public std::exception {
 public:
  explicit FatalError(ErrorCode code, std::string fileName = {})
      : code_(code), fileName_(std::move(fileName)) {}

  ErrorCode code() const { return code_; }
  const std::string& fileName() const { return fileName_; }
  const char* what() const noexcept override { return "tevron fatal error"; }

 private:
  ErrorCode code_;
  std::string fileName_;
};

}  // namespace tevron
