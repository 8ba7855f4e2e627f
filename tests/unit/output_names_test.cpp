// Links and other files at the names of outputs, outputs that cannot be
// closed or removed, and inputs that fail part way, over the in-memory host.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "driver/assembler.h"
#include "driver/memory_host.h"

namespace tevron {
namespace {

class OutputNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    host = MemoryHost();
    host.files["8051.DEF"] = "Test chip\r\n*\r\nACC EQU 0E0H\r\n";
    host.files["KEEP.TXT"] = "precious\r\n";
    host.arguments = {"/H", "/L", "/B", "T.ASM"};
  }
  void Source(const char* body) { host.files["T.ASM"] = std::string("CPU 8051.DEF\r\n") + body; }

  MemoryHost host;
};

TEST_F(OutputNamesTest, ALinkAtAnOutputNameIsReplacedAndItsTargetKept) {
  for (bool hard : {false, true}) {
    for (const char* body : {"    NOP\r\n    END\r\n", "    SJMP NOWHERE\r\n    END\r\n"}) {
      SetUp();
      Source(body);
      std::map<std::string, std::string>& links = hard ? host.hardLinks : host.links;
      links = {{"T.HEX", "KEEP.TXT"}, {"T.LST", "KEEP.TXT"}, {"T.BIN", "KEEP.TXT"}};
      int exitCode = RunAssembler(host);
      std::string what = std::string(hard ? "hard links, " : "symbolic links, ") + body;
      EXPECT_EQ(host.File("KEEP.TXT"), "precious\r\n") << what;
      bool passed = exitCode == 0;
      // A failed run never comes to the binary file: that link stays.
      EXPECT_EQ(links.size(), passed ? 0U : 1U) << what;
      EXPECT_EQ(host.HasFile("T.HEX"), passed) << what;
      EXPECT_EQ(host.HasFile("T.LST"), passed) << what;
      EXPECT_EQ(host.HasFile("T.BIN"), passed) << what;
    }
  }
}

// A FIFO, a device or a socket at an output name, or a name whose status
// cannot be read (a hard link to KEEP.TXT behind it), is no place for an
// output: the run ends with its write error, leaves the name as it was, and
// removes only what it made.
TEST_F(OutputNamesTest, ANameHoldingNoFileOfItsOwnIsAWriteErrorAndLeftAsItIs) {
  struct Case {
    const char* name;
    bool special;                     // a special file there, else a hard link whose status cannot be read
    std::set<std::string> madeFirst;  // the outputs made before it, and removed
  };
  const Case cases[] = {
      {"T.LST", true, {}},
      {"T.HEX", true, {"T.LST"}},
      {"T.BIN", true, {"T.LST", "T.HEX"}},
      {"T.LST", false, {}},
      {"T.BIN", false, {"T.LST", "T.HEX"}},
  };
  for (const Case& c : cases) {
    SetUp();
    Source("    NOP\r\n    END\r\n");
    if (c.special) {
      host.specialFiles = {c.name};
    } else {
      host.hardLinks = {{c.name, "KEEP.TXT"}};
      host.failingStats = {c.name};
    }
    std::string what = std::string(c.special ? "a special file at " : "a failing status of ") + c.name;
    EXPECT_EQ(RunAssembler(host), 1) << what;
    EXPECT_EQ(host.err, "Blad zapisu zbioru \"" + std::string(c.name) + "\" !\n") << what;
    EXPECT_EQ(host.created, c.madeFirst) << what;
    EXPECT_EQ(host.removed, c.madeFirst) << what;
    EXPECT_EQ(host.specialFiles.size() + host.hardLinks.size(), 1U) << what;
    EXPECT_EQ(host.File("KEEP.TXT"), "precious\r\n") << what;
  }
}

TEST_F(OutputNamesTest, ALinkToAFileTheRunReadsStaysAWriteError) {
  Source("INCLUDE PART.INC\r\n    END\r\n");
  host.files["PART.INC"] = "    NOP\r\n";
  host.links = {{"T.LST", "PART.INC"}};
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Blad zapisu zbioru \"T.LST\" !\n");
  EXPECT_EQ(host.links.count("T.LST"), 1U);
  EXPECT_EQ(host.File("PART.INC"), "    NOP\r\n");
}

TEST_F(OutputNamesTest, ALinkThatCannotBeRemovedIsAWriteError) {
  Source("    NOP\r\n    END\r\n");
  host.links = {{"T.HEX", "KEEP.TXT"}};
  host.failingRemoves = {"T.HEX"};
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err, "Blad zapisu zbioru \"T.HEX\" !\n");
  EXPECT_EQ(host.File("KEEP.TXT"), "precious\r\n");
  EXPECT_FALSE(host.HasFile("T.LST"));
}

TEST_F(OutputNamesTest, AnOutputLeftBehindIsNamedAfterTheMessage) {
  Source("    SJMP NOWHERE\r\n    END\r\n");
  host.failingRemoves = {"T.LST"};
  EXPECT_EQ(RunAssembler(host), 1);
  EXPECT_EQ(host.err,
            "Zbior: \"T.ASM\"\nBlad w 2 linii: Niezdefiniowana etykieta\n\"    SJMP NOWHERE\"\n"
            "Nie mozna usunac zbioru \"T.LST\" !\n");
  EXPECT_TRUE(host.HasFile("T.LST"));
  EXPECT_FALSE(host.HasFile("T.HEX"));
}

TEST_F(OutputNamesTest, AFailurePartWayThroughAFileEndsTheRunAndLeavesNoOutput) {
  struct Case {
    const char* what;
    void (*inject)(MemoryHost&);
    const char* message;
  };
  const Case cases[] = {
      {"closing the listing", [](MemoryHost& h) { h.failingCloses = {"T.LST"}; }, "Blad zapisu zbioru \"T.LST\" !\n"},
      {"closing the binary", [](MemoryHost& h) { h.failingCloses = {"T.BIN"}; }, "Blad zapisu zbioru \"T.BIN\" !\n"},
      {"reading the source", [](MemoryHost& h) { h.readLimits = {{"T.ASM", 20}}; },
       "Nie znaleziono zbioru wejsciowego !\n"},
      {"reading the definitions", [](MemoryHost& h) { h.readLimits = {{"8051.DEF", 5}}; },
       "Nie znaleziono pliku definicyjnego CPU !\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    Source("    NOP\r\n    NOP\r\n    END\r\n");
    c.inject(host);
    EXPECT_EQ(RunAssembler(host), 1) << c.what;
    EXPECT_EQ(host.err, c.message) << c.what;
    EXPECT_FALSE(host.HasFile("T.HEX") || host.HasFile("T.LST") || host.HasFile("T.BIN")) << c.what;
  }
}

}  // namespace
}  // namespace tevron
