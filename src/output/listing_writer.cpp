#include "output/listing_writer.h"

#include <algorithm>

#include "common/hex.h"

namespace tevron {
namespace {

constexpr std::size_t kDigitsPerLine = 8;
constexpr std::size_t kCodeColumnWidth = 12;
const std::string kNoLineNumber(7, ' ');

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

std::string Address(std::int32_t address) { return Hex4(static_cast<std::uint32_t>(address)); }

}  // namespace

void ListingWriter::Line(std::string_view text) {
  file_.Write(text);
  file_.Write("\r\n");
}

void ListingWriter::Prefix(std::uint16_t lineNumber) {
  std::string number = std::to_string(lineNumber);
  file_.Write(Blanks(5 - number.size()) + number + "  ");
}

void ListingWriter::EndEntry() { Line(""); }

void ListingWriter::WithoutAddress(std::string_view raw) { Line(Blanks(15) + std::string(raw)); }

void ListingWriter::WithValue(std::uint32_t value, std::string_view raw) {
  Line(Hex4(value) + Blanks(11) + std::string(raw));
}

void ListingWriter::AddressOnly(std::int32_t address, std::string_view raw) {
  Line(Address(address) + Blanks(13) + std::string(raw));
}

void ListingWriter::Code(std::int32_t address, std::string_view hexText, std::string_view raw) {
  if (hexText.empty()) {
    Line(Address(address) + Blanks(1 + kCodeColumnWidth + 2) + std::string(raw));
    return;
  }
  // Groups of 4 bytes; every line after the first stands where the line
  // number would, and the source text follows the last group.
  for (std::size_t at = 0;; at += kDigitsPerLine) {
    std::string_view group = hexText.substr(at, kDigitsPerLine);
    std::string text = Address(address + static_cast<std::int32_t>(at / 2)) + " " + std::string(group);
    if (at > 0) text.insert(0, kNoLineNumber);
    if (at + kDigitsPerLine >= hexText.size()) {
      Line(text + Blanks(kCodeColumnWidth - group.size()) + std::string(raw));
      return;
    }
    Line(text);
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
  Line("    Kompilacja zakonczona pomyslnie !");
  Line("    Zbior: \"" + std::string(inputFileName) + "\" , " + std::to_string(codeBytes) + " bajt(ow), " +
       std::string(elapsed) + " sekund(y).");
  file_.Close();
}

}  // namespace tevron
