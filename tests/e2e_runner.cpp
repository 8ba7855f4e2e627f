// Runs every case folder under tests/e2e/cases, and every row of the tables
// under tests/e2e/tables over its fixture, through the real program in a
// fresh working directory and compares what the run leaves behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "file_contents.h"

namespace fs = std::filesystem;

namespace {

// Written out rather than taken from the program, so that a change to the
// banner shows here.
constexpr char kBanner[] =
    "\n"
    "TEVRON - asembler skrosny dla mikrokontrolerow rodziny 8051\n"
    "Wersja 1.0 dla systemu Linux\n"
    "Zbiory wyjsciowe: Intel-HEX, binarny i listing\n"
    "\n";

// A run that takes longer hangs: it is killed and the case fails.
constexpr std::chrono::seconds kTimeLimit{20};

const fs::path kCasesDir = TEVRON_E2E_CASES;
const fs::path kTablesDir = kCasesDir.parent_path() / "tables";

void WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::string MaskElapsed(const std::string& text) {
  static const std::regex kElapsed(R"(bajt\(ow\), -?[0-9]+\.[0-9] sekund\(y\)\.)");
  return std::regex_replace(text, kElapsed, "bajt(ow), # sekund(y).");
}

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

// One run: a case folder, or a table row over its table's fixture folder.
struct Case {
  std::string name;
  fs::path folder;
  // The row's columns by name; each "{column}" in the fixture's arguments,
  // inputs and expectations stands for the row's value.
  std::map<std::string, std::string> row;
  std::string problem;  // a table line that could not be read
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Filled(std::string text, const Case& c) {
  for (const auto& [column, value] : c.row) {
    const std::string placeholder = "{" + column + "}";
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += value.size()) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

// A table's fixture expects one standard output per pass that the error
// stops in; a case folder has just one.
fs::path ExpectedStdout(const Case& c) {
  auto pass = c.row.find("pass");
  return c.folder / "expect" / (pass == c.row.end() ? "stdout" : "stdout-pass" + pass->second);
}

struct RunResult {
  int exitCode = -1;
  bool timedOut = false;
  std::string out;
  std::string err;
};

int WaitWithin(pid_t child, std::chrono::seconds limit, bool& timedOut) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return status;
}

// Runs the program in `runDir`; its console output goes to files in
// `scratch`, outside the working directory.
RunResult RunProgram(const fs::path& runDir, const fs::path& scratch, const std::vector<std::string>& arguments) {
  fs::path outPath = scratch / "stdout";
  fs::path errPath = scratch / "stderr";
  pid_t child = fork();
  if (child == 0) {
    if (chdir(runDir.c_str()) != 0) _exit(127);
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
  RunResult result;
  int status = WaitWithin(child, kTimeLimit, result.timedOut);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = tevron::FileContents(outPath);
  result.err = tevron::FileContents(errPath);
  return result;
}

std::vector<Case> FolderCases() {
  std::vector<Case> cases;
  for (const auto& entry : fs::directory_iterator(kCasesDir)) {
    if (entry.is_directory()) cases.push_back({entry.path().filename().string(), entry.path(), {}, {}});
  }
  return cases;
}

// A table is a file of tab-separated rows: its first line names the columns
// ("# name<TAB>..."), the first column is the case's name, and a fixture
// folder of the table's own name holds what the rows share.
std::vector<Case> TableCases(const fs::path& table) {
  std::vector<Case> cases;
  const fs::path fixture = table.parent_path() / table.stem();
  std::vector<std::string> lines = Lines(tevron::FileContents(table));
  if (lines.empty() || lines[0].rfind("# ", 0) != 0) {
    cases.push_back({table.stem().string(), fixture, {}, "no header line naming the columns"});
    return cases;
  }
  const std::vector<std::string> columns = Fields(lines[0].substr(2));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] == '#') continue;
    std::vector<std::string> fields = Fields(lines[i]);
    const std::string where = table.filename().string() + " line " + std::to_string(i + 1);
    Case c{fields[0], fixture, {}, {}};
    if (c.name.empty()) {
      c.name = where;
      c.problem = "a row without a name";
    } else if (fields.size() != columns.size()) {
      c.problem = where + ": " + std::to_string(fields.size()) + " fields for " + std::to_string(columns.size()) +
                  " columns";
    }
    for (std::size_t k = 0; k < std::min(fields.size(), columns.size()); ++k) c.row[columns[k]] = fields[k];
    cases.push_back(std::move(c));
  }
  return cases;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases = FolderCases();
  if (fs::exists(kTablesDir)) {
    for (const auto& entry : fs::directory_iterator(kTablesDir)) {
      if (entry.path().extension() != ".tsv") continue;
      std::vector<Case> rows = TableCases(entry.path());
      cases.insert(cases.end(), rows.begin(), rows.end());
    }
  }
  std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.name < b.name; });
  return cases;
}

// Copies the inputs into the working directory, filling in a table row.
void PrepareInputs(const Case& c, const fs::path& workDir) {
  if (!fs::exists(c.folder / "input")) return;
  fs::copy(c.folder / "input", workDir, fs::copy_options::recursive);
  if (c.row.empty()) return;
  for (const std::string& file : FilesUnder(workDir)) WriteWhole(workDir / file, Filled(tevron::FileContents(workDir / file), c));
}

// The folder the run starts in: the working directory, or the folder below
// it that the case's `cwd` names (made when the inputs hold none).
fs::path RunFolder(const Case& c, const fs::path& workDir) {
  if (!fs::exists(c.folder / "cwd")) return workDir;
  fs::path runDir = workDir / Lines(tevron::FileContents(c.folder / "cwd")).at(0);
  fs::create_directories(runDir);
  return runDir;
}

bool IsListingFile(const std::string& file) { return file.size() > 4 && file.substr(file.size() - 4) == ".LST"; }

// A quiet run prints no banner: its standard output is compared whole.
bool IsQuietOption(const std::string& argument) {
  return argument == "-q" || argument == "-Q" || argument == "--quiet";
}

bool IsListingOption(const std::string& argument) {
  return argument == "/L" || argument == "/l" || argument == "-L" || argument == "-l";
}

bool IsWarningsOption(const std::string& argument) {
  return argument == "/W" || argument == "/w" || argument == "-W" || argument == "-w";
}

// How a case runs: as written, or again without some of its options.
enum class Variant { kAsWritten, kWithoutListing, kWithoutWarnings };

// Without its warnings a run's standard error holds only what a run without
// /W has always printed: `expect/stderr-without-warnings`, or nothing.
std::string ExpectedStderrWithoutWarnings(const fs::path& expectDir) {
  fs::path path = expectDir / "stderr-without-warnings";
  return fs::exists(path) ? tevron::FileContents(path) : std::string();
}

// Runs the case and compares what it leaves with its expectations; without
// its listing options, every listing among the expected files is left out
// too; without its warnings option, standard error is the one above.
void ExpectCase(const Case& c, Variant variant) {
  const bool withoutListing = variant == Variant::kWithoutListing;
  ASSERT_TRUE(c.problem.empty()) << c.problem;
  const fs::path expectDir = c.folder / "expect";
  char pattern[] = "/tmp/tevron-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scratch = pattern;
  const fs::path workDir = scratch / "work";
  fs::create_directory(workDir);
  PrepareInputs(c, workDir);
  const std::set<std::string> inputs = FilesUnder(workDir);

  std::vector<std::string> arguments = Lines(Filled(tevron::FileContents(c.folder / "args"), c));
  if (withoutListing) std::erase_if(arguments, IsListingOption);
  if (variant == Variant::kWithoutWarnings) std::erase_if(arguments, IsWarningsOption);
  RunResult result = RunProgram(RunFolder(c, workDir), scratch, arguments);
  EXPECT_FALSE(result.timedOut) << "the run did not end within " << kTimeLimit.count() << " seconds";

  std::string out = result.out;
  if (std::none_of(arguments.begin(), arguments.end(), IsQuietOption)) {
    const std::string banner = kBanner;
    EXPECT_EQ(out.substr(0, banner.size()), banner) << "the banner";
    out.erase(0, std::min(banner.size(), out.size()));
  }
  out = MaskElapsed(out);
  if (fs::exists(expectDir / "exit")) {
    EXPECT_EQ(std::to_string(result.exitCode), Lines(tevron::FileContents(expectDir / "exit")).at(0)) << "exit code";
  }
  if (fs::exists(ExpectedStdout(c))) {
    EXPECT_EQ(out, Filled(tevron::FileContents(ExpectedStdout(c)), c)) << "standard output";
  } else if (c.row.count("pass") != 0) {
    ADD_FAILURE() << "the fixture has no " << ExpectedStdout(c).filename();
  }
  if (variant == Variant::kWithoutWarnings) {
    EXPECT_EQ(result.err, Filled(ExpectedStderrWithoutWarnings(expectDir), c)) << "standard error without warnings";
  } else if (fs::exists(expectDir / "stderr")) {
    EXPECT_EQ(result.err, Filled(tevron::FileContents(expectDir / "stderr"), c)) << "standard error";
  }

  std::set<std::string> created;
  for (const std::string& file : FilesUnder(workDir)) {
    if (inputs.count(file) == 0) created.insert(file);
  }
  std::set<std::string> expected = FilesUnder(expectDir / "files");
  if (withoutListing) std::erase_if(expected, IsListingFile);
  EXPECT_EQ(created, expected) << "the files the run leaves";
  for (const std::string& file : expected) {
    if (created.count(file) == 0) continue;
    std::string actual = tevron::FileContents(workDir / file);
    if (IsListingFile(file)) actual = MaskElapsed(actual);
    EXPECT_EQ(actual, Filled(tevron::FileContents(expectDir / "files" / file), c)) << file;
  }
  fs::remove_all(scratch);
}

class EndToEnd : public testing::TestWithParam<Case> {};

TEST_P(EndToEnd, Case) { ExpectCase(GetParam(), Variant::kAsWritten); }

// Pass 2 works otherwise when it writes no listing: without the listing
// options every case that has them must give the same console text, exit
// code and other files. Not for a case about the listing file itself,
// whose failure is what it expects.
bool RunsAgainWithoutListing(const Case& c) {
  if (!c.problem.empty()) return false;
  std::vector<std::string> arguments = Lines(Filled(tevron::FileContents(c.folder / "args"), c));
  if (std::none_of(arguments.begin(), arguments.end(), IsListingOption)) return false;
  return tevron::FileContents(c.folder / "expect" / "stderr").find(".LST") == std::string::npos;
}

std::vector<Case> CasesWithListing() {
  std::vector<Case> cases = AllCases();
  std::erase_if(cases, [](const Case& c) { return !RunsAgainWithoutListing(c); });
  return cases;
}

class SameWithoutListing : public testing::TestWithParam<Case> {};

TEST_P(SameWithoutListing, Case) { ExpectCase(GetParam(), Variant::kWithoutListing); }

// A warning never changes a run: without /W every case that has it must
// give the same console text, exit code and files, and on standard error
// only what a run without warnings prints.
std::vector<Case> CasesWithWarnings() {
  std::vector<Case> cases = AllCases();
  std::erase_if(cases, [](const Case& c) {
    std::vector<std::string> arguments = Lines(Filled(tevron::FileContents(c.folder / "args"), c));
    return !c.problem.empty() || std::none_of(arguments.begin(), arguments.end(), IsWarningsOption);
  });
  return cases;
}

class SameWithoutWarnings : public testing::TestWithParam<Case> {};

TEST_P(SameWithoutWarnings, Case) { ExpectCase(GetParam(), Variant::kWithoutWarnings); }

std::string TestName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(AllCases()), TestName);
INSTANTIATE_TEST_SUITE_P(CasesWithListing, SameWithoutListing, testing::ValuesIn(CasesWithListing()), TestName);
INSTANTIATE_TEST_SUITE_P(CasesWithWarnings, SameWithoutWarnings, testing::ValuesIn(CasesWithWarnings()), TestName);

}  // namespace
