/*
 * Hands out source lines one at a time, switching between the main stream and an included one.
 * Whether include_ holds a reader decides where the next line comes from; fromInclude_ remembers
 * where the last one came from. Both streams scan into the same line_. OpenMain has to come before
 * the first ReadLine, as main_ is empty until then.
 */
#include "source/source_input.h"

#include <algorithm>


namespace tevron {

template <typename Read>
auto SourceInput::ReadingInclude(std::size_t lineNumber, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (FatalError& error) {
    // line_ still holds the line scanned before the failed read, so that text goes with the new
    // number.
    error.AttachLocation({includeFileName_, lineNumber, std::string(line_.Raw()), includePath_, mainLineNumber_});
    throw;
  }
}

void SourceInput::OpenMain(Host& host) {
  std::unique_ptr<InputStream> stream = host.OpenForReading(inputFileName_);
  if (!stream) throw FatalError(ErrorCode::kInputNotFound);
  include_.reset();
  main_.emplace(std::move(stream), ErrorCode::kInputNotFound);
  mainLineNumber_ = 0;
  fromInclude_ = false;
  NoteInputPath(inputFileName_);
}

const ScannedLine& SourceInput::ReadLine() {
  // Kept when the included file is closed, so that its last line is still located there.
  fromInclude_ = include_.has_value();
  if (fromInclude_) return ReadIncludeLine();
  ++mainLineNumber_;
  line_.Scan(main_->ReadLine());
  return line_;
}

const ScannedLine& SourceInput::ReadIncludeLine() {
  ++includeLineNumber_;
  line_.Scan(ReadingInclude(includeLineNumber_, [&] { return include_->ReadLine(); }));
  return line_;
}

bool SourceInput::OpenInclude(Host& host, const std::string& name) {
  includeFileName_ = name;
  std::optional<std::string> path = FindNamedFile(host, name, IncludeSearch());
  std::unique_ptr<InputStream> stream = path ? host.OpenForReading(*path) : nullptr;
  if (!stream) throw FatalError(ErrorCode::kIncludeNotFound);
  NoteInputPath(*path);
  includePath_ = *path;
  include_.emplace(std::move(stream), ErrorCode::kIncludeNotFound);
  includeLineNumber_ = 0;
  if (include_->AtEnd()) {
    include_.reset();
    return false;
  }
  return true;
}

bool SourceInput::CloseIncludeAtItsEnd() {
  // The next line is not counted yet: with 12 read, a failure here is reported at 13.
  if (!ReadingInclude(includeLineNumber_ + 1, [&] { return include_->AtEnd(); })) return false;
  include_.reset();
  return true;
}


SourceLocation SourceInput::Location() const {
  if (fromInclude_) return {includeFileName_, includeLineNumber_, std::string(line_.Raw()), includePath_, mainLineNumber_};
  return {inputFileName_, mainLineNumber_, std::string(line_.Raw())};
}

SourceLocation SourceInput::LocationAfterLastLine() const {
  return {inputFileName_, mainLineNumber_ + 1, std::string(line_.Raw())};
}

void SourceInput::NoteInputPath(const std::string& path) {
  if (std::find(inputPaths_.begin(), inputPaths_.end(), path) == inputPaths_.end()) inputPaths_.push_back(path);
}

}  // namespace tevron
