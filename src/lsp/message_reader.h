// The base protocol's framing: a header block of "Name: value" lines, each
// ended by CR LF, an empty line, then exactly Content-Length bytes of body.
// The bytes come in pieces of any size; whatever cannot be framed is dropped
// and reading resynchronises on the next header, so that no input makes the
// server wait for bytes that will never come or keep bytes without bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tevron::lsp {

class MessageReader {
 public:
  // A body larger than this is skipped unread: no client sends one, and
  // keeping it would only exhaust the memory.
  static constexpr std::size_t kMaxBody = 64u << 20;
  // A header block longer than this is no header.
  static constexpr std::size_t kMaxHeader = 8192;

  // Adds bytes as they arrived.
  void Feed(std::string_view bytes);
  // The next whole body, if one has arrived.
  std::optional<std::string> Next();

  // How many header blocks or bodies were dropped so far.
  std::size_t Dropped() const { return dropped_; }

 private:
  // Takes the header block at the front of the buffer; false while it is
  // incomplete.
  bool TakeHeader();
  // Drops a bad header block, keeping a later "Content-Length" it holds.
  void DropHeader(std::size_t blockEnd);
  void SkipBody();

  std::string buffer_;
  std::size_t front_ = 0;            // bytes before it are consumed
  std::optional<std::size_t> body_;  // the length of the body being read
  std::size_t skipping_ = 0;         // bytes of an oversized body still to pass over
  std::size_t dropped_ = 0;
};

// A body framed for sending.
std::string Framed(std::string_view body);

}  // namespace tevron::lsp
