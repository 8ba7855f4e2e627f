// The language server's latency: from a change of the open main source to
// its published diagnostics, on the program at the limits and on the
// typical one (big_program.h), beside one in-memory run of the assembler on
// the same source without outputs, the work the command line would do.
//
//   tevron_lsp_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "big_program.h"
#include "driver/assembler.h"
#include "driver/memory_host.h"
#include "lsp/server.h"

namespace {

using tevron::bench::BigProgram;
using tevron::bench::ProgramKind;

const BigProgram& ProgramOf(std::int64_t kind) {
  static const BigProgram limits = tevron::bench::GenerateProgram(ProgramKind::kLimits);
  static const BigProgram typical = tevron::bench::GenerateProgram(ProgramKind::kTypical);
  return kind == 0 ? limits : typical;
}

void FillDisk(tevron::MemoryHost& disk, const BigProgram& program) {
  disk.files["/b/" + program.sourceName] = program.source;
  disk.files["/b/" + program.includeName] = program.include;
  disk.files["/b/" + program.definitionName] = program.definitions;
}

std::string Message(const nlohmann::json& message) { return message.dump(); }

// range(0): 0 the program at the limits, 1 the typical one.
void BM_ChangeToDiagnostics(benchmark::State& state) {
  const BigProgram& program = ProgramOf(state.range(0));
  state.SetLabel(state.range(0) == 0 ? "limits" : "typical");
  tevron::MemoryHost disk;
  FillDisk(disk, program);
  tevron::lsp::Server server(disk);
  std::string uri = "file:///b/" + program.sourceName;
  server.Handle(Message({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", nlohmann::json::object()}}));
  server.Handle(Message({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", nlohmann::json::object()}}));
  server.Handle(Message({{"jsonrpc", "2.0"},
                         {"method", "textDocument/didOpen"},
                         {"params", {{"textDocument", {{"uri", uri}, {"languageId", "tevron"}, {"version", 1},
                                                       {"text", program.source}}}}}}));
  // A comment typed at the start of the last line and taken away again, in
  // turn, as the editor sends an edit; each message is made before the
  // timing, as a client's arrives whole.
  std::size_t lastLine = 0;
  for (char c : program.source) lastLine += c == '\n' ? 1 : 0;
  auto edit = [&](int version, int endCharacter, const char* text) {
    nlohmann::json range = {{"start", {{"line", lastLine}, {"character", 0}}},
                            {"end", {{"line", lastLine}, {"character", endCharacter}}}};
    return Message({{"jsonrpc", "2.0"},
                    {"method", "textDocument/didChange"},
                    {"params", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                {"contentChanges", {{{"range", range}, {"text", text}}}}}}});
  };
  std::string changes[2] = {edit(2, 0, "; x"), edit(3, 3, "")};
  int turn = 0;
  for (auto _ : state) {
    std::vector<std::string> out = server.Handle(changes[turn]);
    turn ^= 1;
    // The program assembles: what is published are the warnings alone.
    if (out.empty() || out.back().find("publishDiagnostics") == std::string::npos ||
        out.back().find("\"severity\":1") != std::string::npos) {
      std::fprintf(stderr, "no diagnostics without an error published: %.500s\n", out.empty() ? "" : out.back().c_str());
      std::exit(1);
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ChangeToDiagnostics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One run of the same source as the command line makes it, without
// outputs; range(1) 1 adds /W, the warnings the server always finds.
void BM_CommandLineRun(benchmark::State& state) {
  const BigProgram& program = ProgramOf(state.range(0));
  bool warnings = state.range(1) == 1;
  state.SetLabel(std::string(state.range(0) == 0 ? "limits" : "typical") + (warnings ? " /W" : ""));
  for (auto _ : state) {
    state.PauseTiming();
    tevron::MemoryHost host;
    FillDisk(host, program);
    for (auto& [name, text] : std::map<std::string, std::string>(host.files)) {
      host.files[name.substr(3)] = text;
    }
    host.arguments = {program.sourceName};
    if (warnings) host.arguments.insert(host.arguments.begin(), "/W");
    state.ResumeTiming();
    if (tevron::RunAssembler(host) != 0) {
      std::fprintf(stderr, "the run failed: %s\n", host.err.c_str());
      std::exit(1);
    }
  }
}
BENCHMARK(BM_CommandLineRun)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
