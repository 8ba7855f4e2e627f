/*
 * Cuts a stream of bytes into message bodies by the length their headers give. Feed appends bytes
 * to buffer_, and Next takes a header through TakeHeader, then gives out the body once it is
 * whole. front_ marks how far buffer_ is consumed, body_ keeps the announced length between calls,
 * and skipping_ counts bytes of an oversized body that Feed discards before they reach the buffer.
 */
#include "lsp/message_reader.h"

#include <algorithm>
#include <charconv>

namespace tevron::lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthName = "content-length";

// Only A to Z change and the length stays the same, so DropHeader can use an offset found in the
// copy as an offset into buffer_.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

// The Content-Length of a header block, or none when a line is not a
// header or the length is missing, repeated or not a plain number.
std::optional<std::size_t> ContentLength(std::string_view block) {
  std::optional<std::size_t> length;
  while (!block.empty()) {
    std::size_t end = block.find("\r\n");
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view{} : block.substr(end + 2);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (Lower(Trimmed(line.substr(0, colon))) != kLengthName) continue;
    std::string_view digits = Trimmed(line.substr(colon + 1));
    std::size_t value = 0;
    auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is no digit: "12x" leaves rest at the x and is
    // refused, as is a number too large for size_t.
    if (length || digits.empty() || error != std::errc{} || rest != digits.data() + digits.size()) {
      return std::nullopt;
    }
    length = value;
  }
  return length;
}

}  // namespace

void MessageReader::Feed(std::string_view bytes) {
  if (skipping_ != 0) {
    std::size_t passed = std::min(skipping_, bytes.size());
    skipping_ -= passed;
    bytes.remove_prefix(passed);
  }
  // Consumed bytes are let go before new ones are kept.
  buffer_.erase(0, front_);
  front_ = 0;
  buffer_.append(bytes);
}

bool MessageReader::TakeHeader() {
  for (;;) {
    std::string_view pending = std::string_view(buffer_).substr(front_);
    std::size_t end = pending.find(kHeaderEnd);
    if (end == std::string_view::npos) {
      // The last four bytes stay, since they may be the beginning of a separator whose rest is yet
      // to arrive.
      if (pending.size() > kMaxHeader) DropHeader(pending.size() - kHeaderEnd.size());
      return false;
    }
    std::optional<std::size_t> length =
        end <= kMaxHeader ? ContentLength(pending.substr(0, end)) : std::nullopt;
    if (!length) {
      // An empty block is dropped with its separator; otherwise the same separator would be found
      // at 0 again and the loop would not end.
      DropHeader(end + (end == 0 ? kHeaderEnd.size() : 0));
      continue;
    }
    front_ += end + kHeaderEnd.size();
    body_ = *length;
    if (*length > kMaxBody) SkipBody();
    return true;
  }
}

void MessageReader::DropHeader(std::size_t blockEnd) {
  ++dropped_;
  // Only the block's last bytes are searched: a header is never longer.
  std::size_t window = blockEnd > kMaxHeader ? blockEnd - kMaxHeader : 0;
  std::string lower = Lower(std::string_view(buffer_).substr(front_ + window, blockEnd - window));
  // When the search starts at the front of the block it begins at 1, so that a bad header's own
  // name is not found again and front_ moves on.
  std::size_t later = lower.find(kLengthName, window == 0 ? 1 : 0);
  front_ += later == std::string::npos ? blockEnd : window + later;
}

void MessageReader::SkipBody() {
  ++dropped_;
  std::size_t available = buffer_.size() - front_;
  std::size_t passed = std::min(available, *body_);
  front_ += passed;
  // With 1000 bytes of a 70000000-byte body at hand, 69999000 are left for Feed to pass over.
  skipping_ = *body_ - passed;
  body_.reset();
}

std::optional<std::string> MessageReader::Next() {
  while (skipping_ == 0) {
    if (!body_ && !TakeHeader()) return std::nullopt;
    // TakeHeader found an oversized body and skipped it: the loop goes on only if that body is
    // wholly passed.
    if (!body_) continue;
    // body_ keeps its value, so the next call waits for the same body without reading a header
    // again.
    if (buffer_.size() - front_ < *body_) return std::nullopt;
    std::string body = buffer_.substr(front_, *body_);
    front_ += *body_;
    body_.reset();
    return body;
  }
  return std::nullopt;
}

std::string Framed(std::string_view body) {
  std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  message.append(body);
  return message;
}

}  // namespace tevron::lsp
