#include "output/hex_writer.h"

#include "common/hex.h"

namespace tevron {
namespace {

constexpr std::size_t kRecordBytes = 16;

}  // namespace

std::string HexChecksum(std::string_view digitPairs) {
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < digitPairs.size(); i += 2) {
    sum += HexPairValue(digitPairs.substr(i, 2)).value_or(0);
  }
  return Hex2((256 - sum % 256) % 256);
}

void HexWriter::WriteRecord(std::int32_t address, const std::uint8_t* bytes, std::size_t count) {
  std::string record = Hex2(static_cast<std::uint32_t>(count)) + Hex4(static_cast<std::uint32_t>(address)) + "00";
  for (std::size_t k = 0; k < count; ++k) record += Hex2(bytes[k]);
  file_.Write(":" + record + HexChecksum(record) + "\r\n");
}

void HexWriter::Statement(const std::vector<std::uint8_t>& bytes, std::int32_t address) {
  if (orgSeen_) {
    // The bytes before the ORG go out at their own address, and the first
    // statement after it as one record of whatever length.
    orgSeen_ = false;
    if (!pending_.empty()) WriteRecord(recordAddress_, pending_.data(), pending_.size());
    if (!bytes.empty()) WriteRecord(address, bytes.data(), bytes.size());
    pending_.clear();
    recordAddress_ = address + static_cast<std::int32_t>(bytes.size());
    return;
  }
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  std::size_t written = 0;
  while (pending_.size() - written > kRecordBytes) {
    WriteRecord(recordAddress_, pending_.data() + written, kRecordBytes);
    written += kRecordBytes;
    recordAddress_ += static_cast<std::int32_t>(kRecordBytes);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(written));
}

void HexWriter::End() {
  if (!pending_.empty()) WriteRecord(recordAddress_, pending_.data(), pending_.size());
  pending_.clear();
}

void HexWriter::Finish() {
  file_.Write(":00000001FF\r\n");
  file_.Close();
}

}  // namespace tevron
