// Speed of one assembly of a program at the limits (see big_program.h): in
// memory through MemoryHost, and as the real program run on files in a
// temporary folder; and of the three hot spots on that program's lines, one
// at a time: the line scanner, the encoder, and the name lookup.
//
//   tevron_bench [benchmark options]   runs the benchmarks
//   tevron_bench --write FOLDER [KIND] only writes the generated files there,
//                                      for measuring the program's peak memory
//                                      with /usr/bin/time -v (bench/run.sh) or
//                                      side by side with other assemblers
//                                      (bench/compare.sh); KIND is limits (the
//                                      default), typical or commented
//
// The peak memory is not taken from wait4 here: a child forked from this
// process starts with this process's pages counted in its high-water mark.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "big_program.h"
#include "common/text.h"
#include "driver/assembler.h"
#include "driver/memory_host.h"
#include "encoder/encoder.h"
#include "source/cpu_definition.h"
#include "source/line_reader.h"
#include "source/line_scanner.h"
#include "symbols/equ.h"
#include "symbols/symbol_table.h"

namespace {

using tevron::bench::BigProgram;
using tevron::bench::ProgramKind;
namespace fs = std::filesystem;

const BigProgram& Program() {
  static const BigProgram program = tevron::bench::GenerateProgram(ProgramKind::kLimits);
  return program;
}

[[noreturn]] void Fail(const std::string& what, const std::string& out, const std::string& err) {
  std::fprintf(stderr, "\n*** tevron_bench: %s\n--- standard output (tail) ---\n%s\n--- standard error ---\n%s\n",
               what.c_str(), out.substr(out.size() > 2000 ? out.size() - 2000 : 0).c_str(), err.c_str());
  std::exit(1);
}

std::string SummaryText(const BigProgram& program) {
  return "\" , " + std::to_string(program.codeBytes) + " bajt(ow), ";
}

// The run must succeed and give every output, the binary image of exactly
// the size the generator placed.
void CheckInMemoryRun(int exitCode, const tevron::MemoryHost& host, const std::vector<std::string>& outputs) {
  const BigProgram& program = Program();
  if (exitCode != 0) Fail("assembly ended with exit code " + std::to_string(exitCode), host.out, host.err);
  if (host.out.find(SummaryText(program)) == std::string::npos) {
    Fail("the summary does not report " + std::to_string(program.codeBytes) + " bytes", host.out, host.err);
  }
  for (const std::string& name : outputs) {
    if (!host.HasFile(name)) Fail("no output file " + name, host.out, host.err);
  }
  if (host.HasFile("BIG.BIN") && host.File("BIG.BIN").size() != program.imageSize) {
    Fail("BIG.BIN holds " + std::to_string(host.File("BIG.BIN").size()) + " bytes, expected " +
             std::to_string(program.imageSize),
         host.out, host.err);
  }
}

void FillHost(tevron::MemoryHost& host, const std::vector<std::string>& options) {
  const BigProgram& program = Program();
  host.arguments = options;
  host.arguments.push_back(program.sourceName);
  host.files[program.sourceName] = program.source;
  host.files[program.includeName] = program.include;
  host.files[program.definitionName] = program.definitions;
}

void SetProgramCounters(benchmark::State& state) {
  const BigProgram& program = Program();
  state.counters["lines"] = static_cast<double>(program.lineCount);
  state.counters["code_bytes"] = static_cast<double>(program.codeBytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(program.source.size() + program.include.size()));
}

// range(0): 0 writes all three outputs (/H /L /B), 1 only the binary image.
void BM_AssembleInMemory(benchmark::State& state) {
  std::vector<std::string> options = {"/H", "/L", "/B"};
  std::vector<std::string> outputs = {"BIG.HEX", "BIG.LST", "BIG.BIN"};
  if (state.range(0) == 1) {
    options = {"/B"};
    outputs = {"BIG.BIN"};
  }
  state.SetLabel(state.range(0) == 0 ? "/H /L /B" : "/B");
  std::optional<tevron::MemoryHost> host;
  for (auto _ : state) {
    state.PauseTiming();
    host.emplace();  // the previous run's host is released outside the timing
    FillHost(*host, options);
    state.ResumeTiming();
    int exitCode = tevron::RunAssembler(*host);
    state.PauseTiming();
    CheckInMemoryRun(exitCode, *host, outputs);
    state.ResumeTiming();
  }
  SetProgramCounters(state);
}
BENCHMARK(BM_AssembleInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A text kept with the room behind it that the block loops may read.
class PaddedText {
 public:
  explicit PaddedText(std::string_view text) : text_(std::string(text) + std::string(tevron::kReadBehind, '\0')) {}
  std::string_view View() const { return {text_.data(), text_.size() - tevron::kReadBehind}; }

 private:
  std::string text_;
};

// The program at the limits as its passes see it: every line of the source
// and of the included file as the reader gives it, each statement as the
// scanner cuts it, and the name tables as they stand after pass 1 (every
// label at one address, so that no jump is out of reach).
struct ProgramParts {
  std::vector<PaddedText> lines;
  std::vector<PaddedText> statements;
  std::vector<std::string> names;  // every name defined, and as many that are not
  tevron::SymbolTables symbols;
};

std::vector<PaddedText> LinesOf(const std::string& name, const std::string& text) {
  tevron::MemoryHost host;
  host.files[name] = text;
  tevron::LineReader reader(host.OpenForReading(name), tevron::ErrorCode::kInputNotFound);
  std::vector<PaddedText> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  return lines;
}

void LoadDefinitions(const BigProgram& program, tevron::SymbolTables& symbols) {
  tevron::MemoryHost host;
  host.files[program.definitionName] = program.definitions;
  tevron::LineReader reader(host.OpenForReading(program.definitionName), tevron::ErrorCode::kDefinitionNotFound);
  tevron::DefinitionFile lines(reader);
  tevron::LoadDefinitions(lines, symbols);
  symbols.definitionEquCount = symbols.equs.Count();
}

const ProgramParts& Parts() {
  static const ProgramParts parts = [] {
    const BigProgram& program = Program();
    ProgramParts p;
    LoadDefinitions(program, p.symbols);
    // The lines in the order pass 1 reads them: the included file's at its
    // INCLUDE line, and none after END.
    std::vector<PaddedText> included = LinesOf(program.includeName, program.include);
    tevron::ScannedLine line;
    std::vector<std::string> statements;
    for (PaddedText& text : LinesOf(program.sourceName, program.source)) {
      line.Scan(text.View());
      p.lines.push_back(std::move(text));
      if (line.Kind() == tevron::LineKind::kEnd) break;
      if (line.Kind() == tevron::LineKind::kInclude) {
        for (PaddedText& inner : included) p.lines.push_back(std::move(inner));
      }
    }
    // The first line that is no comment is the CPU declaration, which no
    // pass handles as a statement.
    bool cpuSeen = false;
    for (const PaddedText& text : p.lines) {
      line.Scan(text.View());
      if (!cpuSeen && line.Kind() == tevron::LineKind::kStatement) {
        cpuSeen = true;
        continue;
      }
      if (line.Kind() == tevron::LineKind::kEqu) {
        tevron::ParseEquDeclaration(line.Text(), p.symbols.equs, tevron::ErrorCode::kBadEqu,
                                    tevron::ErrorCode::kDuplicateLabel);
      } else if (line.Kind() == tevron::LineKind::kStatement) {
        if (line.HasLabelField()) p.symbols.labels.Append(tevron::NameKey::Cut(line.LabelField()), 0x0100);
        if (!line.Statement().empty()) statements.emplace_back(line.Statement());
      }
    }
    // Only what encodes without an error: the benchmark times the encoder,
    // not the throwing of its errors.
    tevron::Code code;
    for (const std::string& statement : statements) {
      PaddedText padded(statement);
      try {
        tevron::EncodeStatement(padded.View(), {p.symbols, false, 0x0100}, code);
        p.statements.push_back(std::move(padded));
      } catch (const tevron::FatalError&) {
      }
    }
    for (const tevron::SymbolTable* table : {&p.symbols.equs, &p.symbols.labels}) {
      for (std::size_t number = 1; number <= table->Count(); ++number) {
        std::string name(table->EntryNumbered(number).Name());
        p.names.push_back(name);
        p.names.push_back("Q" + name);
      }
    }
    return p;
  }();
  return parts;
}

// The line scanner: every line of the program read once, as a pass does.
void BM_ScanLines(benchmark::State& state) {
  const ProgramParts& parts = Parts();
  tevron::ScannedLine line;
  for (auto _ : state) {
    for (const PaddedText& text : parts.lines) {
      line.Scan(text.View());
      benchmark::DoNotOptimize(line.Kind());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * parts.lines.size()));
  state.counters["lines"] = static_cast<double>(parts.lines.size());
}
BENCHMARK(BM_ScanLines)->Unit(benchmark::kMicrosecond);

// The encoder: every statement of the program, as pass 1 meets it.
void BM_EncodeStatements(benchmark::State& state) {
  const ProgramParts& parts = Parts();
  tevron::Code code;
  tevron::OpenField open;
  for (auto _ : state) {
    for (const PaddedText& statement : parts.statements) {
      tevron::EncodeStatement(statement.View(), {parts.symbols, false, 0x0100}, code, &open);
      benchmark::DoNotOptimize(code.Size());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * parts.statements.size()));
  state.counters["statements"] = static_cast<double>(parts.statements.size());
}
BENCHMARK(BM_EncodeStatements)->Unit(benchmark::kMicrosecond);

// The name lookup as an operand's value asks for it: one key, tried as an
// EQU and then as a label. Half the names are in neither table.
void BM_FindNames(benchmark::State& state) {
  const ProgramParts& parts = Parts();
  for (auto _ : state) {
    for (const std::string& name : parts.names) {
      tevron::NameKey key = tevron::NameKey::Cut(name);
      benchmark::DoNotOptimize(parts.symbols.equs.Find(key));
      benchmark::DoNotOptimize(parts.symbols.labels.Find(key));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * parts.names.size()));
  state.counters["names"] = static_cast<double>(parts.names.size());
}
BENCHMARK(BM_FindNames)->Unit(benchmark::kMicrosecond);

void WriteFile(const fs::path& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  if (!file) Fail("cannot write " + path.string(), "", "");
}

void WriteProgram(const fs::path& folder, const BigProgram& program) {
  fs::create_directories(folder);
  WriteFile(folder / program.sourceName, program.source);
  WriteFile(folder / program.includeName, program.include);
  WriteFile(folder / program.definitionName, program.definitions);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the program in `folder` with stdout and stderr into files there;
// gives its exit code.
int RunProgram(const fs::path& folder, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = TEVRON_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string outPath = (folder / "run.out").string();
  std::string errPath = (folder / "run.err").string();

  pid_t pid = fork();
  if (pid < 0) Fail("fork failed", "", "");
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) Fail("waitpid failed", "", "");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The real program on files: the wall time of one run, start-up included.
void BM_RealProgram(benchmark::State& state) {
  const BigProgram& program = Program();
  char pattern[] = "/tmp/tevron_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("mkdtemp failed", "", "");
  fs::path folder = pattern;
  WriteProgram(folder, program);
  for (auto _ : state) {
    int exitCode = RunProgram(folder, {"/H", "/L", "/B", program.sourceName});
    state.PauseTiming();
    std::string out = ReadFile(folder / "run.out");
    if (exitCode != 0) {
      Fail("the program ended with exit code " + std::to_string(exitCode), out, ReadFile(folder / "run.err"));
    }
    if (out.find(SummaryText(program)) == std::string::npos) Fail("wrong summary", out, ReadFile(folder / "run.err"));
    std::error_code error;
    if (fs::file_size(folder / "BIG.BIN", error) != program.imageSize || !fs::exists(folder / "BIG.HEX") ||
        !fs::exists(folder / "BIG.LST")) {
      Fail("missing or wrong output files", out, ReadFile(folder / "run.err"));
    }
    state.ResumeTiming();
  }
  SetProgramCounters(state);
  fs::remove_all(folder);
}
BENCHMARK(BM_RealProgram)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

std::optional<ProgramKind> KindNamed(const std::string& name) {
  if (name == "limits") return ProgramKind::kLimits;
  if (name == "typical") return ProgramKind::kTypical;
  if (name == "commented") return ProgramKind::kLimitsCommented;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--write") {
    std::optional<ProgramKind> kind = argc == 4 ? KindNamed(argv[3]) : ProgramKind::kLimits;
    if ((argc != 3 && argc != 4) || !kind) {
      std::fprintf(stderr, "usage: %s --write FOLDER [limits|typical|commented]\n", argv[0]);
      return 2;
    }
    WriteProgram(argv[2], tevron::bench::GenerateProgram(*kind));
    return 0;
  }
  const BigProgram& program = Program();
  std::fprintf(stderr,
               "generated program: %zu lines (%zu + %zu bytes of source), %zu labels, %zu source EQUs + %zu in "
               "the definition file, %zu code bytes, image of %zu bytes\n",
               program.lineCount, program.source.size(), program.include.size(), program.labelCount,
               program.sourceEquCount, program.definitionEquCount, program.codeBytes, program.imageSize);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
