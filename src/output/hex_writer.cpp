#include "output/hex_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/hex.h"
#include "common/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tevron {

namespace {

// The digits of a full record's 16 bytes at `out`, and the sum of the
// bytes: a record at a time in a few vector steps rather than 16 lookups
// and additions.
unsigned PutRecordBytes(char* out, const std::uint8_t* bytes) {
#if defined(__SSE2__)
  __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  auto digits = [](__m128i values) {
    __m128i letters = _mm_cmpgt_epi8(values, _mm_set1_epi8(9));
    return _mm_add_epi8(_mm_add_epi8(values, _mm_set1_epi8('0')), _mm_and_si128(letters, _mm_set1_epi8('A' - '9' - 1)));
  };
  __m128i high = digits(_mm_and_si128(_mm_srli_epi16(block, 4), nibble));
  __m128i low = digits(_mm_and_si128(block, nibble));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(high, low));
  __m128i sums = _mm_sad_epu8(block, _mm_setzero_si128());
  return static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
#else
  unsigned sum = 0;
  for (std::size_t k = 0; k < 16; ++k) {
    out = PutHexByte(out, bytes[k]);
    sum += bytes[k];
  }
  return sum;
#endif
}

}  // namespace

void HexWriter::WriteRecord(std::int32_t address, const std::uint8_t* bytes, std::size_t count) {
  // ":", count, address, type 00, the data, the checksum, CR LF, built in
  // the file's room.
  char* record = room_.Room(1 + 2 + 4 + 2 + 2 * count + 2 + 2);
  auto header = static_cast<std::uint32_t>(address) & 0xFFFF;
  unsigned sum = static_cast<unsigned>(count) + (header >> 8) + (header & 0xFF);
  char* out = record;
  *out++ = ':';
  out = PutHexByte(out, static_cast<std::uint8_t>(count));
  out = PutHex(out, header, 4);
  out = PutHexByte(out, 0);
  if (count == kRecordBytes) {
    sum += PutRecordBytes(out, bytes);
    out += 2 * kRecordBytes;
  } else {
    for (std::size_t k = 0; k < count; ++k) {
      out = PutHexByte(out, bytes[k]);
      sum += bytes[k];
    }
  }
  // The checksum makes the record's bytes sum to 0 modulo 256.
  out = PutHexByte(out, static_cast<std::uint8_t>((256 - sum % 256) % 256));
  *out++ = '\r';
  *out++ = '\n';
  room_.Keep(out);
}

void HexWriter::Statements(std::int32_t address, std::span<const std::uint8_t> bytes, std::size_t firstSize) {
  if (orgSeen_) StartAfterOrg(address, bytes, firstSize);
  RunOn(bytes);
}

// Up to 16 bytes kept from `at` on in the pending record: a statement's
// few bytes in moves of a fixed size, not a call of memcpy.
void HexWriter::KeepPending(std::size_t at, std::span<const std::uint8_t> bytes) {
  PutShortText(reinterpret_cast<char*>(pending_.data() + at),
               {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// A record goes out as soon as it holds 16 bytes: the bytes after it, or
// the end, would leave it as it is. Its first step is FillPending's,
// written out here: as a call it costs a run of /H at the limits 60 k to
// 290 k instructions more.
void HexWriter::RunOn(std::span<const std::uint8_t> bytes) {
  if (pendingCount_ != 0) {
    std::size_t taken = std::min(kRecordBytes - pendingCount_, bytes.size());
    KeepPending(pendingCount_, bytes.first(taken));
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
  KeepPending(0, bytes);
  pendingCount_ = bytes.size();
}

void HexWriter::Run(std::int32_t address, std::span<const std::uint8_t> bytes, std::size_t firstSize) {
  if (orgSeen_) StartAfterOrg(address, bytes, firstSize);
  if (pendingCount_ != 0) {
    FillPending(bytes);
    if (pendingCount_ != 0) return;
  }
  std::size_t full = bytes.size() - bytes.size() % kRecordBytes;
  WriteFullRecords(bytes.first(full));
  bytes = bytes.subspan(full);
  KeepPending(0, bytes);
  pendingCount_ = bytes.size();
}

// The first statements after an ORG, for both ways of writing runs.
void HexWriter::StartAfterOrg(std::int32_t address, std::span<const std::uint8_t>& bytes, std::size_t firstSize) {
  orgSeen_ = false;
  if (pendingCount_ != 0) WriteRecord(recordAddress_, pending_.data(), pendingCount_);
  pendingCount_ = 0;
  if (firstSize != 0) WriteRecord(address, bytes.data(), firstSize);
  recordAddress_ = address + static_cast<std::int32_t>(firstSize);
  bytes = bytes.subspan(firstSize);
}

// The pending record takes what it lacks of 16 bytes, and goes out when it
// has them; RunOn's first step.
void HexWriter::FillPending(std::span<const std::uint8_t>& bytes) {
  std::size_t taken = std::min(kRecordBytes - pendingCount_, bytes.size());
  KeepPending(pendingCount_, bytes.first(taken));
  pendingCount_ += taken;
  bytes = bytes.subspan(taken);
  if (pendingCount_ < kRecordBytes) return;
  WriteRecord(recordAddress_, pending_.data(), kRecordBytes);
  recordAddress_ += static_cast<std::int32_t>(kRecordBytes);
  pendingCount_ = 0;
}

// Records of 16 bytes each from recordAddress_ on, as WriteRecord writes
// them, in room taken for many at a time: the header's address from a
// table of digit pairs, the checksum of the bytes, the address and the
// count.
void HexWriter::WriteFullRecords(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kSize = 1 + 2 + 4 + 2 + 2 * kRecordBytes + 2 + 2;
  constexpr std::size_t kBatch = 64;
  constexpr std::array<char, 3> kHead = {':', '1', '0'};  // and the count, 16
  constexpr std::array<char, 2> kType = {'0', '0'};
  constexpr std::array<char, 2> kLineEnd = {'\r', '\n'};
  std::uint32_t address = static_cast<std::uint32_t>(recordAddress_);
  const std::uint8_t* from = bytes.data();
  for (std::size_t left = bytes.size() / kRecordBytes; left != 0;) {
    std::size_t batch = std::min(left, kBatch);
    char* out = room_.Room(batch * kSize);
    for (std::size_t k = 0; k < batch; ++k, from += kRecordBytes, address += kRecordBytes, out += kSize) {
      std::size_t high = (address >> 8) & 0xFF;
      std::size_t low = address & 0xFF;
      std::memcpy(out, kHead.data(), kHead.size());
      std::memcpy(out + 3, &kHexPairs[2 * high], 2);
      std::memcpy(out + 5, &kHexPairs[2 * low], 2);
      std::memcpy(out + 7, kType.data(), kType.size());
      unsigned sum = static_cast<unsigned>(kRecordBytes + high + low) + PutRecordBytes(out + 9, from);
      std::memcpy(out + 9 + 2 * kRecordBytes, &kHexPairs[2 * std::size_t{(0u - sum) & 0xFF}], 2);
      std::memcpy(out + 11 + 2 * kRecordBytes, kLineEnd.data(), kLineEnd.size());
    }
    room_.Keep(out);
    left -= batch;
  }
  recordAddress_ = static_cast<std::int32_t>(address);
}

void HexWriter::End() {
  if (pendingCount_ != 0) WriteRecord(recordAddress_, pending_.data(), pendingCount_);
  pendingCount_ = 0;
}

void HexWriter::Finish() {
  std::string_view last = ":00000001FF\r\n";
  room_.Keep(PutText(room_.Room(last.size()), last));
  room_.Close();
}

}  // namespace tevron
