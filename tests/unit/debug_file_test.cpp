// The debug file of programs with more lines that make code than the
// writer reads at a time, switching between the main source and included
// files anywhere among them, with gaps an ORG leaves between them: every
// line's record comes once, in its module, in order, and every function
// ends at the last byte of code below the next label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/assembler.h"
#include "driver/memory_host.h"

namespace tevron {
namespace {

// Where a stretch of the program stands: in the main source ("") or in a
// file it includes there, so many NOP lines of one byte each, the first of
// them after so many labels, each on a line of its own, and before them
// all an ORG in the main source so many bytes on, for a gap. A file named
// again is included again, and so its piece is the same.
struct Piece {
  std::string file;
  int lines;
  int labels;
  unsigned gap = 0;
  unsigned size = 1;  // of each line's code: a NOP, or a DB of so many bytes
};

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// Builds the sources from the pieces, and the records that the debug file
// must hold for them: the modules in the order their files are first read
// (the main source first), each with its line records in order, and each
// label's last byte.
class Program {
 public:
  explicit Program(const std::vector<Piece>& pieces) {
    main_ << "CPU 8051.DEF\r\n";
    mainLine_ = 1;
    for (const Piece& piece : pieces) Add(piece);
    main_ << "    END\r\n";
    // Up to the last byte of code below the next label further up, or its
    // own address without code from there; labels at one address alike.
    for (std::size_t k = labels_.size(); k-- > 0;) {
      bool last = k + 1 == labels_.size();
      unsigned start = labels_[k].second;
      unsigned limit = last ? address_ : labels_[k + 1].second;
      unsigned end = start;
      for (unsigned at = limit; at > start; --at) {
        if (code_.count(at - 1) != 0) {
          end = at - 1;
          break;
        }
      }
      if (end == 0) end = 1;  // start and end both 0 would read as no address
      if (!last && labels_[k + 1].second == start) end = labelEnds_[labels_[k + 1].first];
      labelEnds_[labels_[k].first] = end;
    }
  }

  void Put(MemoryHost& host) const {
    host.files["8051.DEF"] = "Test chip\r\n*\r\nACC EQU 0E0H\r\n";
    host.files["T.ASM"] = main_.str();
    for (const auto& [name, text] : included_) host.files[name + ".INC"] = text;
  }

  // "M:MODULE" and "L:A$MODULE$LINE:ADDR" records, in the order expected.
  std::vector<std::string> ModulesAndLines() const {
    std::vector<std::string> records;
    for (const std::string& module : modules_) {
      records.push_back("M:" + module);
      const std::vector<std::string>& lines = lines_.at(module);  // the main source has lines in every case
      records.insert(records.end(), lines.begin(), lines.end());
    }
    return records;
  }
  const std::map<std::string, unsigned>& LabelEnds() const { return labelEnds_; }

 private:
  void Add(const Piece& piece) {
    std::string module = piece.file.empty() ? "T" : piece.file;
    if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
    std::vector<std::string>& records = lines_[module];
    // An INCLUDE reads its file from the start.
    int includedLine = 0;
    int& line = piece.file.empty() ? mainLine_ : includedLine;
    if (piece.gap != 0) {
      address_ += piece.gap;
      main_ << "    ORG " << address_ << "\r\n";
      ++mainLine_;
    }
    if (!piece.file.empty()) {
      main_ << "INCLUDE " << piece.file << ".INC\r\n";
      ++mainLine_;
    }
    std::ostringstream out;
    for (int k = 0; k < piece.labels; ++k) {
      std::string name = "L" + std::to_string(labels_.size());
      labels_.emplace_back(name, address_);
      out << name << ":\r\n";
      ++line;
    }
    for (int k = 0; k < piece.lines; ++k) {
      if (piece.size == 1) {
        out << "    NOP\r\n";
      } else {
        out << "    DB 0";
        for (unsigned b = 1; b < piece.size; ++b) out << ",0";
        out << "\r\n";
      }
      ++line;
      records.push_back("L:A$" + module + "$" + std::to_string(line) + ":" + Hex(address_));
      for (unsigned b = 0; b < piece.size; ++b) code_.insert(address_++);
    }
    if (piece.file.empty()) {
      main_ << out.str();
    } else {
      // A file included again is the same: its piece is written alike.
      included_.emplace(module, out.str());
    }
  }

  std::ostringstream main_;
  int mainLine_ = 0;
  std::map<std::string, std::string> included_;
  std::vector<std::string> modules_{"T"};
  std::map<std::string, std::vector<std::string>> lines_;
  std::vector<std::pair<std::string, unsigned>> labels_;
  std::map<std::string, unsigned> labelEnds_;
  std::set<unsigned> code_;  // the addresses of every NOP
  unsigned address_ = 0;
};

std::vector<std::string> RecordsOf(const std::string& file, const std::string& start) {
  std::vector<std::string> records;
  std::istringstream in(file);
  for (std::string record; std::getline(in, record);) {
    if (record.rfind(start, 0) == 0) records.push_back(record);
  }
  return records;
}

struct Case {
  const char* name;
  std::vector<Piece> pieces;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LongDebugFile : public testing::TestWithParam<Case> {};

TEST_P(LongDebugFile, HoldsEveryLineOnceInItsModuleAndEachFunctionUpToTheNextLabel) {
  Program program(GetParam().pieces);
  MemoryHost host;
  program.Put(host);
  host.arguments = {"/G", "T.ASM", "-q"};
  ASSERT_EQ(RunAssembler(host), 0) << host.err;
  const std::string& cdb = host.File("T.cdb");
  // The modules in order, each followed by its line records.
  std::vector<std::string> written;
  std::istringstream in(cdb);
  for (std::string record; std::getline(in, record);) {
    if (record.rfind("M:", 0) == 0 || record.rfind("L:A$", 0) == 0) written.push_back(record);
  }
  EXPECT_EQ(written, program.ModulesAndLines());
  std::map<std::string, unsigned> ends;
  for (const std::string& record : RecordsOf(cdb, "L:XG$")) {
    std::string name = record.substr(5, record.find('$', 5) - 5);
    ends[name] = static_cast<unsigned>(std::stoul(record.substr(record.rfind(':') + 1), nullptr, 16));
  }
  EXPECT_EQ(ends, program.LabelEnds());
}

// The writer takes 64 lines at a time, and 256 is a multiple of 64: files
// switch just before, at and after such a boundary, and within one.
INSTANTIATE_TEST_SUITE_P(
    Programs, LongDebugFile,
    testing::Values(Case{"OneFileOfManyBatches", {{"", 1000, 1}}},
                    Case{"SwitchBeforeABatchEnds", {{"", 255, 1}, {"A", 300, 0}, {"", 20, 0}}},
                    Case{"SwitchAtABatchEnd", {{"", 256, 1}, {"A", 256, 0}, {"", 256, 1}}},
                    Case{"SwitchAfterABatchEnds", {{"", 257, 1}, {"A", 3, 1}, {"", 600, 0}}},
                    Case{"ManySwitchesInOneBatch",
                         {{"", 10, 1}, {"A", 5, 0}, {"", 7, 1}, {"B", 9, 1}, {"", 1, 0}, {"C", 2, 0}, {"", 300, 1}}},
                    Case{"AnIncludedFileFirst", {{"A", 700, 1}, {"", 5, 1}, {"B", 400, 0}}},
                    Case{"MainWithALabelOnly", {{"", 0, 1}, {"A", 300, 0}, {"B", 10, 1}}},
                    Case{"LabelsAtOneAddress", {{"", 3, 2}, {"A", 300, 3}, {"", 2, 0}, {"", 1, 2}}},
                    // A function ends before a gap, or takes code beyond
                    // it, or ends at its start when it has none.
                    Case{"GapsBetweenPieces",
                         {{"", 300, 1},
                          {"A", 4, 1, 16},
                          {"", 0, 2, 3},
                          {"", 5, 0, 1},
                          {"B", 0, 1, 1},
                          {"", 2, 0, 300},
                          {"", 1, 2, 1}}},
                    Case{"GapsWithoutLabels",
                         {{"", 20, 1}, {"", 0, 1, 7}, {"", 5, 1, 2}, {"A", 260, 0, 1}, {"", 3, 0, 2}}},
                    // Its lines again: a few back, within the last digit or
                    // beyond it, or many.
                    Case{"AFileIncludedAgain",
                         {{"", 4, 1}, {"A", 3, 0}, {"A", 3, 0}, {"B", 12, 0}, {"B", 12, 0}, {"C", 300, 0}, {"", 1, 0}, {"C", 300, 0}}},
                    // The line number grows by a digit, several times, and
                    // the carry runs through nines (99, 999, 9999 on).
                    Case{"LinesPastTenThousand", {{"", 10100, 1}}},
                    // Records too long to be copied in one move of 32 bytes,
                    // beside short ones, and back.
                    // Lines of more bytes than a short note tells, as
                    // many of them, and among short ones; a size that
                    // takes two bytes to note.
                    Case{"LinesOfMoreBytes",
                         {{"", 150, 1, 0, 7}, {"", 70, 1}, {"A", 130, 1, 0, 6}, {"", 3, 0, 0, 63}, {"", 40, 1, 0, 64},
                          {"", 200, 0, 0, 9}}},
                    Case{"ALongModuleName",
                         {{"", 150, 1}, {"LONGMODULENAME_OF_TWENTY", 400, 0}, {"", 120, 1}, {"LONGMODULENAME_OF_TWENTY", 400, 0}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tevron
