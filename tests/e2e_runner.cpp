// Runs every case folder under tests/e2e/cases through the real program in a
// fresh working directory and compares what the run leaves behind.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "driver/banner.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string MaskElapsed(const std::string& text) {
  static const std::regex kElapsed(R"(bajt\(ow\), -?[0-9]+\.[0-9] sekund\(y\)\.)");
  return std::regex_replace(text, kElapsed, "bajt(ow), # sekund(y).");
}

std::string BannerText() {
  auto lines = tevron::BannerLines();
  return "\n" + lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n\n";
}

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

RunResult RunProgram(const fs::path& workDir, const std::vector<std::string>& arguments) {
  fs::path outPath = workDir.parent_path() / "stdout";
  fs::path errPath = workDir.parent_path() / "stderr";
  pid_t child = fork();
  if (child == 0) {
    if (chdir(workDir.c_str()) != 0) _exit(127);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    std::vector<char*> argv;
    std::string program = TEVRON_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadWhole(outPath);
  result.err = ReadWhole(errPath);
  return result;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TEVRON_E2E_CASES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class EndToEnd : public testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, Case) {
  const fs::path caseDir = fs::path(TEVRON_E2E_CASES) / GetParam();
  const fs::path expectDir = caseDir / "expect";
  char pattern[] = "/tmp/tevron-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  const fs::path workDir = scratch / "work";
  fs::create_directory(workDir);
  if (fs::exists(caseDir / "input")) fs::copy(caseDir / "input", workDir, fs::copy_options::recursive);
  const std::set<std::string> inputs = FilesUnder(workDir);

  std::vector<std::string> arguments = Lines(ReadWhole(caseDir / "args"));
  RunResult result = RunProgram(workDir, arguments);

  std::string banner = BannerText();
  ASSERT_EQ(result.out.substr(0, banner.size()), banner) << "the banner";
  std::string out = MaskElapsed(result.out.substr(banner.size()));
  if (fs::exists(expectDir / "exit")) {
    EXPECT_EQ(std::to_string(result.exitCode), Lines(ReadWhole(expectDir / "exit")).at(0)) << "exit code";
  }
  if (fs::exists(expectDir / "stdout")) {
    EXPECT_EQ(out, ReadWhole(expectDir / "stdout")) << "standard output";
  }
  if (fs::exists(expectDir / "stderr")) {
    EXPECT_EQ(result.err, ReadWhole(expectDir / "stderr")) << "standard error";
  }

  std::set<std::string> created;
  for (const std::string& file : FilesUnder(workDir)) {
    if (inputs.count(file) == 0) created.insert(file);
  }
  const std::set<std::string> expected = FilesUnder(expectDir / "files");
  EXPECT_EQ(created, expected) << "the files the run leaves";
  for (const std::string& file : expected) {
    if (created.count(file) == 0) continue;
    std::string actual = ReadWhole(workDir / file);
    if (file.size() > 4 && file.substr(file.size() - 4) == ".LST") actual = MaskElapsed(actual);
    EXPECT_EQ(actual, ReadWhole(expectDir / "files" / file)) << file;
  }
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
