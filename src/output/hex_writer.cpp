#include "output/hex_writer.h"

#include <algorithm>
#include <cstring>

#include "common/hex.h"

namespace tevron {

void HexWriter::WriteRecord(std::int32_t address, const std::uint8_t* bytes, std::size_t count) {
  // ":", count, address, type 00, the data, the checksum, CR LF.
  char record[1 + 2 + 4 + 2 + 2 * kMaxStatementBytes + 2 + 2];
  auto header = static_cast<std::uint32_t>(address) & 0xFFFF;
  unsigned sum = static_cast<unsigned>(count) + (header >> 8) + (header & 0xFF);
  char* out = record;
  *out++ = ':';
  out = PutHexByte(out, static_cast<std::uint8_t>(count));
  out = PutHex(out, header, 4);
  out = PutHexByte(out, 0);
  for (std::size_t k = 0; k < count; ++k) {
    out = PutHexByte(out, bytes[k]);
    sum += bytes[k];
  }
  // The checksum makes the record's bytes sum to 0 modulo 256.
  out = PutHexByte(out, static_cast<std::uint8_t>((256 - sum % 256) % 256));
  *out++ = '\r';
  *out++ = '\n';
  file_.Write({record, static_cast<std::size_t>(out - record)});
}

void HexWriter::Statements(std::int32_t address, std::span<const std::uint8_t> bytes, std::size_t firstSize) {
  if (orgSeen_) {
    orgSeen_ = false;
    if (pendingCount_ != 0) WriteRecord(recordAddress_, pending_.data(), pendingCount_);
    pendingCount_ = 0;
    if (firstSize != 0) WriteRecord(address, bytes.data(), firstSize);
    recordAddress_ = address + static_cast<std::int32_t>(firstSize);
    bytes = bytes.subspan(firstSize);
  }
  RunOn(bytes);
}

// A record goes out as soon as it holds 16 bytes: the bytes after it, or
// the end, would leave it as it is.
void HexWriter::RunOn(std::span<const std::uint8_t> bytes) {
  if (pendingCount_ != 0) {
    std::size_t taken = std::min(kRecordBytes - pendingCount_, bytes.size());
    if (taken != 0) std::memcpy(pending_.data() + pendingCount_, bytes.data(), taken);
    pendingCount_ += taken;
    bytes = bytes.subspan(taken);
    if (pendingCount_ < kRecordBytes) return;
    WriteRecord(recordAddress_, pending_.data(), kRecordBytes);
    recordAddress_ += static_cast<std::int32_t>(kRecordBytes);
  }
  for (; bytes.size() >= kRecordBytes; bytes = bytes.subspan(kRecordBytes)) {
    WriteRecord(recordAddress_, bytes.data(), kRecordBytes);
    recordAddress_ += static_cast<std::int32_t>(kRecordBytes);
  }
  if (!bytes.empty()) std::memcpy(pending_.data(), bytes.data(), bytes.size());
  pendingCount_ = bytes.size();
}

void HexWriter::End() {
  if (pendingCount_ != 0) WriteRecord(recordAddress_, pending_.data(), pendingCount_);
  pendingCount_ = 0;
}

void HexWriter::Finish() {
  file_.Write(":00000001FF\r\n");
  file_.Close();
}

}  // namespace tevron
