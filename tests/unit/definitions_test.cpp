// The definition files shipped with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "driver/memory_host.h"
#include "source/cpu_definition.h"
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

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedDefinitions, CoverTheCommonChips) {
  std::set<std::string> names;
  for (const fs::path& file : ShippedFiles()) names.insert(file.filename().string());
  for (const char* chip : {"8051.DEF", "8052.DEF", "80C51FA.DEF", "AT89S51.DEF", "AT89S52.DEF", "AT89C2051.DEF",
                           "AT89C4051.DEF", "AT89S8253.DEF", "DS89C430.DEF", "P89V51RD2.DEF", "STC89C52.DEF",
                           "C8051F020.DEF"}) {
    EXPECT_EQ(names.count(chip), 1u) << chip;
  }
}

TEST(ShippedDefinitions, LoadWithoutErrorAndDeclareNoNameTwice) {
  for (const fs::path& file : ShippedFiles()) {
    MemoryHost host;
    host.files["F"] = Contents(file);
    LineReader reader(host.OpenForReading("F"), ErrorCode::kDefinitionNotFound);
    SymbolTables symbols;
    EXPECT_EQ(ErrorOf([&] { LoadDefinitionFile(reader, symbols); }), std::nullopt) << file.filename();
    EXPECT_GT(symbols.definitionEquCount, 20u) << file.filename();
  }
}

// A bit is marked "; bit REGISTER.N": it must stand at the register's
// address plus N, and the register must be bit-addressable.
TEST(ShippedDefinitions, BitsStandAtTheirRegistersAddressPlusTheBitNumber) {
  const std::regex declaration(R"(^(\S+)\s+EQU\s+(\S+)\s*(;.*)?$)", std::regex::icase);
  const std::regex bitMark(R"(;\s*bit\s+(\S+)\.([0-7])\b)", std::regex::icase);
  for (const fs::path& file : ShippedFiles()) {
    std::istringstream lines(Contents(file));
    std::map<std::string, int> values;
    std::vector<std::tuple<std::string, int, std::string, int>> bits;
    bool body = false;
    int sfrs = 0;
    for (std::string text; std::getline(lines, text);) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (!body) {
        body = text == "*";
        continue;
      }
      std::smatch match;
      if (!std::regex_match(text, match, declaration)) continue;
      std::string value = match[2];
      ASSERT_TRUE(!value.empty() && (value.back() == 'H' || value.back() == 'h')) << file.filename() << ": " << text;
      int number = std::stoi(value.substr(0, value.size() - 1), nullptr, 16);
      values[match[1]] = number;
      std::string comment = match[3];
      std::smatch bit;
      if (std::regex_search(comment, bit, bitMark)) {
        bits.emplace_back(match[1], number, bit[1], std::stoi(bit[2]));
      } else {
        ++sfrs;
        EXPECT_TRUE(number >= 0x80 && number <= 0xFF) << file.filename() << ": " << text;
      }
    }
    EXPECT_GT(sfrs, 10) << file.filename();
    EXPECT_GT(bits.size(), 20u) << file.filename();
    for (const auto& [name, address, reg, number] : bits) {
      ASSERT_EQ(values.count(reg), 1u) << file.filename() << ": " << name << " names no register " << reg;
      int base = values[reg];
      EXPECT_TRUE(base >= 0x80 && base % 8 == 0) << file.filename() << ": " << reg << " is not bit-addressable";
      EXPECT_EQ(address, base + number) << file.filename() << ": " << name;
    }
  }
}

}  // namespace
}  // namespace tevron
