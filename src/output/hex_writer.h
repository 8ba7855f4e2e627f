// The Intel-HEX file: data records of up to 16 bytes collected across
// statements, a new record after every ORG, and the end record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_file.h"

namespace tevron {

// Two hex digits that make the record's bytes sum to 0 modulo 256.
std::string HexChecksum(std::string_view digitPairs);

class HexWriter {
 public:
  HexWriter(Host& host, std::string name) : file_(host, std::move(name)) {}

  // An ORG statement: the next statement starts a record of its own.
  void NoteOrg() { orgSeen_ = true; }

  // A statement's bytes, starting at `address`.
  void Statement(const std::vector<std::uint8_t>& bytes, std::int32_t address);

  // The END statement: what is still pending is written.
  void End();

  // The end-of-file record; closes the file.
  void Finish();

 private:
  void WriteRecord(std::int32_t address, const std::uint8_t* bytes, std::size_t count);

  OutputFile file_;
  std::vector<std::uint8_t> pending_;
  std::int32_t recordAddress_ = 0;
  bool orgSeen_ = false;
};

}  // namespace tevron
