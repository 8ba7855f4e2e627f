// The Intel-HEX file: data records of up to 16 bytes collected across
// statements, a new record after every ORG, and the end record.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/code.h"
#include "output/output_file.h"

namespace tevron {

class HexWriter {
 public:
  HexWriter(Host& host, std::string name) : file_(host, std::move(name)) {}

  // An ORG statement: the bytes before it go out at their own address, and
  // the first statement after it as one record of whatever length.
  void NoteOrg() { orgSeen_ = true; }

  // The bytes of statements that follow one another from `address`, the
  // first of them `firstSize` bytes long. Without an ORG before them they
  // run on from the bytes before them.
  void Statements(std::int32_t address, std::span<const std::uint8_t> bytes, std::size_t firstSize);
  // The same records, for the debug image, whose runs are long: those of
  // 16 bytes in between are written many at a time. The HEX file's own
  // path is kept as it is.
  void Run(std::int32_t address, std::span<const std::uint8_t> bytes, std::size_t firstSize);

  // The END statement: what is still pending is written.
  void End();

  // The end-of-file record; closes the file.
  void Finish();

 private:
  static constexpr std::size_t kRecordBytes = 16;

  void WriteRecord(std::int32_t address, const std::uint8_t* bytes, std::size_t count);
  void RunOn(std::span<const std::uint8_t> bytes);
  void KeepPending(std::size_t at, std::span<const std::uint8_t> bytes);
  void StartAfterOrg(std::int32_t address, std::span<const std::uint8_t>& bytes, std::size_t firstSize);
  void FillPending(std::span<const std::uint8_t>& bytes);
  void WriteFullRecords(std::span<const std::uint8_t> bytes);

  OutputFile file_;
  OutputRoom room_{file_};
  // Fewer than 16 bytes wait here for the next statement.
  std::array<std::uint8_t, kRecordBytes> pending_;
  std::size_t pendingCount_ = 0;
  std::int32_t recordAddress_ = 0;
  bool orgSeen_ = false;
};

}  // namespace tevron
