// The framing under the byte streams a client or a broken pipe produces.
#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevron::lsp {
namespace {

// One reader takes the pieces in order and is emptied after each, because a single piece may
// finish several messages. A body that stays incomplete is simply missing from the result.
std::vector<std::string> BodiesOf(const std::vector<std::string>& pieces) {
  MessageReader reader;
  std::vector<std::string> bodies;
  for (const std::string& piece : pieces) {
    reader.Feed(piece);
    while (auto body = reader.Next()) bodies.push_back(*body);
  }
  return bodies;
}

std::vector<std::string> BytewiseOf(const std::string& stream) {
  std::vector<std::string> pieces;
  // The string constructor that takes a count and a character makes each piece exactly one byte
  // long.
  for (char c : stream) pieces.emplace_back(1, c);
  return pieces;
}

struct FramingCase {
  const char* what;
  std::string stream;
  std::vector<std::string> bodies;
};

class Framing : public testing::TestWithParam<FramingCase> {};

TEST_P(Framing, GivesTheWholeBodiesWhateverThePieces) {
  const FramingCase& c = GetParam();
  EXPECT_EQ(BodiesOf({c.stream}), c.bodies) << c.what;
  // Cutting at every byte splits header names, CR LF pairs and bodies, so the reader has to keep
  // its state between calls to Feed.
  EXPECT_EQ(BodiesOf(BytewiseOf(c.stream)), c.bodies) << c.what << " (a byte at a time)";
}

// Most faulty streams end in a good message, which shows that reading recovers. In the case of the
// short length, {" is taken as the body and a":1} is left directly before the next header, with no
// line break between them.
INSTANTIATE_TEST_SUITE_P(
    Streams, Framing,
    testing::Values(
        FramingCase{"one message", Framed("{}"), {"{}"}},
        FramingCase{"two in one piece, with a content type", Framed("[1]") +
                        "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}",
                    {"[1]", "{}"}},
        FramingCase{"the header's name in any case and blanks around the number",
                    "content-LENGTH:  3 \r\n\r\nabc", {"abc"}},
        FramingCase{"no Content-Length: dropped, the next one read", "Content-Type: x\r\n\r\n" + Framed("{}"), {"{}"}},
        FramingCase{"a length that is no number", "Content-Length: 1x\r\n\r\n" + Framed("ok"), {"ok"}},
        FramingCase{"a length given twice", "Content-Length: 2\r\nContent-Length: 2\r\n\r\nxx" + Framed("ok"),
                    {"xx", "ok"}},
        FramingCase{"a length too short leaves garbage before the next header",
                    "Content-Length: 2\r\n\r\n{\"a\":1}" + Framed("ok"), {"{\"", "ok"}},
        FramingCase{"garbage without any header", std::string(20000, 'x') + Framed("ok"), {"ok"}},
        FramingCase{"an empty body", Framed(""), {""}},
        FramingCase{"a body past the limit is passed over",
                    "Content-Length: 99999999999\r\n\r\n" + std::string(100, 'z'), {}}));

TEST(Framing, AnOversizedBodyIsSkippedAndTheNextMessageRead) {
  MessageReader reader;
  std::string huge = "Content-Length: " + std::to_string(MessageReader::kMaxBody + 1) + "\r\n\r\n";
  reader.Feed(huge);
  std::string chunk(1 << 20, ' ');
  // The pieces add up to exactly kMaxBody + 1 bytes, the last one cut to what remains. One byte
  // more or less would shift the start of the message fed afterwards.
  for (std::size_t fed = 0; fed <= MessageReader::kMaxBody; fed += chunk.size()) {
    reader.Feed(std::string_view(chunk).substr(0, std::min(chunk.size(), MessageReader::kMaxBody + 1 - fed)));
    EXPECT_FALSE(reader.Next());
  }
  reader.Feed(Framed("after"));
  EXPECT_EQ(reader.Next(), "after");
  // The skipped body counts as one dropped message, however many pieces it came in.
  EXPECT_EQ(reader.Dropped(), 1u);
}

TEST(Framing, AnIncompleteBodyWaitsForItsBytes) {
  MessageReader reader;
  // The header and two of five bytes are there, so Next has to give nothing and still keep "ab"
  // for the later call.
  reader.Feed("Content-Length: 5\r\n\r\nab");
  EXPECT_FALSE(reader.Next());
  reader.Feed("cde");
  EXPECT_EQ(reader.Next(), "abcde");
}

}  // namespace
}  // namespace tevron::lsp
