// The definition files shipped with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "driver/memory_host.h"
#include "file_contents.h"
#include "source/cpu_definition.h"
#include "symbols/numbers.h"
#include "test_support.h"

namespace tevron {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ShippedFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(TEVRON_SHIPPED_DEFS)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// One body line "NAME EQU nnH ; sfr" or "NAME EQU nnH ; bit REGISTER.N".
struct Declaration {
  std::string name;
  int address = 0;
  std::string text;
  std::string bitOf;  // the register of a bit, empty for a register
  int bitNumber = 0;
};

struct Definitions {
  std::string file;
  std::vector<Declaration> declarations;
  std::map<std::string, int> addresses;

  std::vector<const Declaration*> Registers() const {
    std::vector<const Declaration*> registers;
    for (const Declaration& d : declarations)
      if (d.bitOf.empty()) registers.push_back(&d);
    return registers;
  }
};

Definitions Read(const fs::path& path) {
  static const std::regex declaration(R"(^(\S+)\s+EQU\s+(\S+)\s*(;.*)?$)", std::regex::icase);
  static const std::regex bitMark(R"(;\s*bit\s+(\S+)\.([0-7])\b)", std::regex::icase);
  Definitions result{path.filename().string(), {}, {}};
  std::istringstream lines(FileContents(path));
  bool body = false;
  for (std::string text; std::getline(lines, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!body) {
      body = text == "*";
      continue;
    }
    std::smatch match;
    if (!std::regex_match(text, match, declaration)) continue;
    std::string value = match[2];
    EXPECT_TRUE(!value.empty() && (value.back() == 'H' || value.back() == 'h')) << result.file << ": " << text;
    Declaration d{match[1], std::stoi(value.substr(0, value.size() - 1), nullptr, 16), text, "", 0};
    std::string comment = match[3];
    std::smatch bit;
    if (std::regex_search(comment, bit, bitMark)) {
      d.bitOf = bit[1];
      d.bitNumber = std::stoi(bit[2]);
    }
    result.addresses[d.name] = d.address;
    result.declarations.push_back(d);
  }
  return result;
}

const std::vector<Definitions>& AllShipped() {
  static const std::vector<Definitions> all = [] {
    std::vector<Definitions> read;
    for (const fs::path& file : ShippedFiles()) read.push_back(Read(file));
    return read;
  }();
  return all;
}

TEST(ShippedDefinitions, CoverTheCommonChips) {
  std::set<std::string> names;
  for (const fs::path& file : ShippedFiles()) names.insert(file.filename().string());
  for (const char* chip :
       {"8051.DEF",      "8052.DEF",      "80C51FA.DEF",   "AT89S51.DEF",    "AT89S52.DEF",      "AT89C2051.DEF",
        "AT89C4051.DEF", "AT89S8253.DEF", "DS89C430.DEF",  "P89V51RD2.DEF",  "STC89C52.DEF",     "C8051F020.DEF",
        "AT89S8252.DEF", "AT89S53.DEF",   "AT89C55.DEF",   "AT89C51ED2.DEF", "AT89C51ID2.DEF",   "P89C51RD2.DEF",
        "P89V664.DEF",   "P89LPC922.DEF", "P89LPC932.DEF", "P89LPC935.DEF",  "SST89E516RD.DEF",  "C8051F120.DEF",
        "C8051F310.DEF", "C8051F340.DEF", "C8051F410.DEF", "EFM8BB1.DEF",    "STC12C5A60S2.DEF", "CC2530.DEF",
        "XC866.DEF",     "ADUC841.DEF",   "MSC1210.DEF",   "SAB80515.DEF",   "C515C.DEF",        "UPSD3234.DEF"}) {
    EXPECT_EQ(names.count(chip), 1u) << chip;
  }
}

TEST(ShippedDefinitions, LoadWithoutErrorAndDeclareNoNameTwice) {
  for (const fs::path& file : ShippedFiles()) {
    MemoryHost host;
    host.files["F"] = FileContents(file);
    LineReader reader(host.OpenForReading("F"), ErrorCode::kDefinitionNotFound);
    SymbolTables symbols;
    DefinitionFile lines(reader);
    EXPECT_EQ(ErrorOf([&] { LoadDefinitions(lines, symbols); }), std::nullopt) << file.filename();
    EXPECT_GT(symbols.definitionEquCount, 20u) << file.filename();
  }
}

// Only the first 10 characters of a name count: a longer name would be
// stored cut and could become another one, so every name is written in full
// and no two agree in their first 10 characters.
TEST(ShippedDefinitions, NamesFitInTenCharactersAndDifferThere) {
  for (const Definitions& defs : AllShipped()) {
    std::set<std::string> significant;
    for (const Declaration& d : defs.declarations) {
      EXPECT_LE(d.name.size(), 10u) << defs.file << ": " << d.name;
      EXPECT_TRUE(significant.insert(d.name.substr(0, 10)).second) << defs.file << ": " << d.name << " twice";
    }
  }
}

// An operand is tried as a number before it is looked up as a name, so a
// name such as CH or ADC0H would never be found: it needs a twin with a
// trailing underscore at the same address.
TEST(ShippedDefinitions, ANameReadAsANumberHasATwinThatReadsAsAName) {
  for (const Definitions& defs : AllShipped()) {
    for (const Declaration& d : defs.declarations) {
      if (!ParseNumber(d.name)) continue;
      auto twin = defs.addresses.find(d.name + "_");
      ASSERT_NE(twin, defs.addresses.end()) << defs.file << ": " << d.name << " has no twin " << d.name << "_";
      EXPECT_EQ(twin->second, d.address) << defs.file << ": " << d.name << "_";
    }
  }
}

// A bit is marked "; bit REGISTER.N": it must stand at the register's
// address plus N, and the register must be bit-addressable.
TEST(ShippedDefinitions, BitsStandAtTheirRegistersAddressPlusTheBitNumber) {
  for (const Definitions& defs : AllShipped()) {
    int bits = 0;
    for (const Declaration& d : defs.declarations) {
      if (d.bitOf.empty()) {
        EXPECT_TRUE(d.address >= 0x80 && d.address <= 0xFF) << defs.file << ": " << d.text;
        continue;
      }
      ++bits;
      EXPECT_TRUE(d.address >= 0x00 && d.address <= 0xFF) << defs.file << ": " << d.text;
      auto reg = defs.addresses.find(d.bitOf);
      ASSERT_NE(reg, defs.addresses.end()) << defs.file << ": " << d.name << " names no register " << d.bitOf;
      EXPECT_TRUE(reg->second >= 0x80 && reg->second % 8 == 0)
          << defs.file << ": " << d.bitOf << " is not bit-addressable";
      EXPECT_EQ(d.address, reg->second + d.bitNumber) << defs.file << ": " << d.name;
    }
    EXPECT_GT(defs.Registers().size(), 10u) << defs.file;
    EXPECT_GT(bits, 20) << defs.file;
  }
}

// Sources written for other assemblers say SCON.0 or PSW.3; here that is
// SCON_0 and PSW_3, for every register whose bits can be addressed. A
// register of nine or more characters has no such names: cut to 10
// characters they would all be one name.
TEST(ShippedDefinitions, EveryBitAddressableRegisterNamesItsEightBits) {
  for (const Definitions& defs : AllShipped()) {
    for (const Declaration* reg : defs.Registers()) {
      if (reg->address % 8 != 0 || reg->name.size() > 8) continue;
      for (int n = 0; n < 8; ++n) {
        std::string bit = reg->name + "_" + std::to_string(n);
        auto found = defs.addresses.find(bit);
        ASSERT_NE(found, defs.addresses.end()) << defs.file << ": " << bit;
        EXPECT_EQ(found->second, reg->address + n) << defs.file << ": " << bit;
      }
    }
  }
}

// The flags of the program status word are the same on every 8051; F1 was
// once missing from most files.
TEST(ShippedDefinitions, NameTheCoreRegistersAndTheProgramStatusFlags) {
  const std::pair<const char*, int> core[] = {
      {"SP", 0x81}, {"PSW", 0xD0}, {"ACC", 0xE0}, {"B", 0xF0},  {"CY", 0xD7}, {"AC", 0xD6},
      {"F0", 0xD5}, {"RS1", 0xD4}, {"RS0", 0xD3}, {"OV", 0xD2}, {"F1", 0xD1}, {"P", 0xD0},
  };
  for (const Definitions& defs : AllShipped()) {
    for (const auto& [name, address] : core) {
      auto found = defs.addresses.find(name);
      ASSERT_NE(found, defs.addresses.end()) << defs.file << ": " << name;
      EXPECT_EQ(found->second, address) << defs.file << ": " << name;
    }
  }
}

}  // namespace
}  // namespace tevron
