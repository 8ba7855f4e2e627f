#include "output/listing_writer.h"

#include <algorithm>
#include <cstring>

#include "common/hex.h"

namespace tevron {
namespace {

// The columns of an entry behind the 7-character prefix: the address, then
// the code field of a blank and 12 digits (4 bytes). The source text of a
// line with code starts behind the code field; that of a value or of a line
// with no address two columns earlier, that of a statement with no code
// (END) two columns later.
constexpr std::size_t kLineNumberWidth = 5;
constexpr std::size_t kPrefixWidth = kLineNumberWidth + 2;
constexpr std::size_t kAddressWidth = 4;
constexpr std::size_t kCodeDigits = 12;
constexpr std::size_t kBytesPerCodeLine = 4;
constexpr std::size_t kCodeColumn = kAddressWidth + 1 + kCodeDigits;
constexpr std::size_t kValueColumn = kCodeColumn - 2;
constexpr std::size_t kNoCodeColumn = kCodeColumn + 2;

}  // namespace

// One line of the listing, put together in place: text, then CR LF.
class ListingWriter::Entry {
 public:
  Entry& Blanks(std::size_t count) {
    std::memset(end_, ' ', count);
    end_ += count;
    return *this;
  }
  Entry& Address(std::uint32_t value) {
    end_ = PutHex(end_, value & 0xFFFF, 4);
    return *this;
  }
  Entry& Byte(std::uint8_t value) {
    end_ = PutHexByte(end_, value);
    return *this;
  }
  Entry& Text(std::string_view text) {
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
    return *this;
  }
  // Blanks up to `column`, counted from the entry's start.
  Entry& ToColumn(std::size_t column) { return Blanks(column - Width()); }
  std::size_t Width() const { return static_cast<std::size_t>(end_ - text_); }
  std::string_view Written() const { return {text_, Width()}; }
  std::string_view Done() {
    *end_++ = '\r';
    *end_++ = '\n';
    return {text_, static_cast<std::size_t>(end_ - text_)};
  }

 private:
  // The widest entry: a code line, a raw line of 255 characters, CR LF.
  char text_[kPrefixWidth + kNoCodeColumn + 256 + 2];
  char* end_ = text_;
};

void ListingWriter::Line(std::string_view text) {
  file_.Write(text);
  file_.Write("\r\n");
}

void ListingWriter::Prefix(std::size_t lineNumber) {
  char digits[20];
  char* end = digits + sizeof digits;
  char* begin = end;
  do {
    *--begin = static_cast<char>('0' + lineNumber % 10);
    lineNumber /= 10;
  } while (lineNumber != 0);
  auto width = static_cast<std::size_t>(end - begin);
  Entry entry;
  entry.Blanks(kLineNumberWidth - std::min(width, kLineNumberWidth)).Text({begin, width}).Blanks(2);
  // The prefix is the start of the entry that follows: no line end yet.
  file_.Write(entry.Written());
}

void ListingWriter::EndEntry() { Line(""); }

void ListingWriter::WithoutAddress(std::string_view raw) {
  Entry entry;
  file_.Write(entry.Blanks(kValueColumn).Text(raw).Done());
}

void ListingWriter::WithValue(std::uint32_t value, std::string_view raw) {
  Entry entry;
  file_.Write(entry.Address(value).ToColumn(kValueColumn).Text(raw).Done());
}

void ListingWriter::AddressOnly(std::int32_t address, std::string_view raw) {
  Entry entry;
  file_.Write(entry.Address(static_cast<std::uint32_t>(address)).ToColumn(kCodeColumn).Text(raw).Done());
}

void ListingWriter::Code(std::int32_t address, std::span<const std::uint8_t> bytes, std::string_view raw) {
  auto start = static_cast<std::uint32_t>(address);
  if (bytes.empty()) {
    Entry entry;
    file_.Write(entry.Address(start).ToColumn(kNoCodeColumn).Text(raw).Done());
    return;
  }
  // Groups of 4 bytes; every line after the first stands where the line
  // number would, and the source text follows the last group.
  for (std::size_t at = 0; at < bytes.size(); at += kBytesPerCodeLine) {
    Entry entry;
    if (at > 0) entry.Blanks(kPrefixWidth);
    std::size_t lineStart = entry.Width();
    entry.Address(start + static_cast<std::uint32_t>(at)).Blanks(1);
    std::size_t end = std::min(at + kBytesPerCodeLine, bytes.size());
    for (std::size_t k = at; k < end; ++k) entry.Byte(bytes[k]);
    if (end == bytes.size()) entry.Blanks(lineStart + kCodeColumn - entry.Width()).Text(raw);
    file_.Write(entry.Done());
  }
}

void ListingWriter::IncludeBanner(std::string_view includeFileName) {
  Line("");
  Line("");
  Line("Zbior: \"" + std::string(includeFileName) + "\"");
}

void ListingWriter::ReturnBanner(std::string_view inputFileName) {
  Line("");
  Line("Zbior: \"" + std::string(inputFileName) + "\"");
}

void ListingWriter::Summary(std::string_view inputFileName, std::uint32_t codeBytes, std::string_view elapsed) {
  Line("");
  for (const std::string& line : SuccessSummary(inputFileName, codeBytes, elapsed)) Line("    " + line);
  file_.Close();
}

std::array<std::string, 2> SuccessSummary(std::string_view inputFileName, std::uint32_t codeBytes,
                                          std::string_view elapsed) {
  return {"Kompilacja zakonczona pomyslnie !", "Zbior: \"" + std::string(inputFileName) + "\" , " +
                                                   std::to_string(codeBytes) + " bajt(ow), " + std::string(elapsed) +
                                                   " sekund(y)."};
}

}  // namespace tevron
