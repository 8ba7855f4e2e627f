// The HEX writer is given statements one at a time (pass 2 with a listing)
// or the final ones in runs that say only where their first statement ends
// (pass 2 without one). Both must give the same records: 16 bytes each
// across statements, and after an ORG the bytes before it at their own
// address and the first statement after it as one record of any length.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/memory_host.h"
#include "output/hex_writer.h"

namespace tevron {
namespace {

// An ORG to `address`, or a statement of `size` bytes at the location.
struct Step {
  bool org;
  std::int32_t value;
};

constexpr Step Org(std::int32_t address) { return {true, address}; }
constexpr Step Code(std::int32_t size) { return {false, size}; }

struct Statement {
  std::int32_t address;
  std::vector<std::uint8_t> bytes;
  bool afterOrg;  // the first statement after an ORG
};

// The statements the steps give, each byte numbered in order, and where
// the ORGs stand among them (before statement k).
std::vector<Statement> StatementsOf(const std::vector<Step>& steps, std::vector<std::size_t>& orgsBefore) {
  std::vector<Statement> statements;
  std::int32_t location = 0;
  bool afterOrg = false;
  std::uint8_t next = 0;
  for (const Step& step : steps) {
    if (step.org) {
      location = step.value;
      afterOrg = true;
      orgsBefore.push_back(statements.size());
      continue;
    }
    Statement statement{location, {}, afterOrg};
    for (std::int32_t k = 0; k < step.value; ++k) statement.bytes.push_back(next++);
    location += step.value;
    afterOrg = false;
    statements.push_back(statement);
  }
  return statements;
}

// How the statements are handed over: one at a time, in runs up to the
// next ORG, or in such runs the way the debug image hands them.
enum class Handed { kSingly, kInRuns, kAsImage };

std::string Written(const std::vector<Step>& steps, Handed handed) {
  MemoryHost host;
  {
    HexWriter hex(host, "T.HEX");
    std::vector<std::size_t> orgsBefore;
    std::vector<Statement> statements = StatementsOf(steps, orgsBefore);
    std::size_t org = 0;
    for (std::size_t k = 0; k < statements.size();) {
      for (; org < orgsBefore.size() && orgsBefore[org] == k; ++org) hex.NoteOrg();
      // A run goes up to the next ORG, or is one statement.
      std::size_t end = k + 1;
      if (handed != Handed::kSingly) {
        while (end < statements.size() && !statements[end].afterOrg) ++end;
      }
      std::vector<std::uint8_t> run;
      for (std::size_t j = k; j < end; ++j) run.insert(run.end(), statements[j].bytes.begin(), statements[j].bytes.end());
      if (handed == Handed::kAsImage) {
        hex.Run(statements[k].address, run, statements[k].bytes.size());
      } else {
        hex.Statements(statements[k].address, run, statements[k].bytes.size());
      }
      k = end;
    }
    for (; org < orgsBefore.size(); ++org) hex.NoteOrg();
    hex.End();
    hex.Finish();
  }
  return host.File("T.HEX");
}

TEST(HexWriter, RunsOfStatementsGiveTheRecordsOfSingleStatements) {
  const std::vector<std::vector<Step>> programs = {
      {Code(1), Code(3), Code(20), Code(2), Code(16), Code(1)},
      {Code(1), Org(0x10), Org(0x20), Code(3), Code(20), Org(0x40), Code(20), Code(2), Org(0x80), Code(2), Code(1)},
      {Org(0x100), Code(40), Code(1), Code(15), Code(16), Org(0x200), Code(1)},
      {Code(5), Org(0x30)},
      {Org(0xFFF0), Code(14), Code(2)},
      // Records of 16 bytes by the hundred, more than are written at a
      // time, and on past the end of the address space.
      {Code(3), Code(16 * 130 + 5), Code(1), Org(0x3000), Code(16 * 64), Code(16 * 64 + 1)},
      {Org(0xFF00), Code(7), Code(16 * 20 + 9)},
  };
  for (const std::vector<Step>& program : programs) {
    std::string singly = Written(program, Handed::kSingly);
    EXPECT_EQ(Written(program, Handed::kInRuns), singly);
    EXPECT_EQ(Written(program, Handed::kAsImage), singly);
  }
}

TEST(HexWriter, TheFirstStatementAfterAnOrgIsARecordOfItsOwn) {
  EXPECT_EQ(Written({Code(1), Org(0x10), Code(20), Code(2)}, Handed::kInRuns),
            ":0100000000FF\r\n"
            ":140010000102030405060708090A0B0C0D0E0F10111213140A\r\n"
            ":020024001516AF\r\n"
            ":00000001FF\r\n");
}

}  // namespace
}  // namespace tevron
