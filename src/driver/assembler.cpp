#include "driver/assembler.h"

#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "driver/banner.h"
#include "driver/error_report.h"
#include "driver/run_state.h"
#include "output/binary_writer.h"
#include "output/debug_file.h"
#include "output/depend_file.h"
#include "output/symbol_file.h"
#include "passes/shared_steps.h"
#include "source/cpu_definition.h"
#include "source/file_finder.h"

namespace tevron {
namespace {

constexpr const char* kProgressMark = "\xE2\x96\xA0";  // a small filled square
constexpr long kHundredthsPerDay = 24L * 60 * 60 * 100;

// The console text of a run that goes well, none of it in a quiet run.
void Say(Host& host, const RunState& run, const std::string& text) {
  if (!run.options.quiet) host.WriteOut(text);
}

void PrintProgress(Host& host, const RunState& run, const char* text) {
  Say(host, run, std::string(kProgressMark) + " " + text + "\n\n");
}

// A failed allocation here or later is error 2 (RunAssembler).
void AllocateBuffers(RunState& run) {
  run.symbols = std::make_unique<SymbolTables>();
  if (run.options.binWanted || run.options.debugWanted) run.image = std::make_unique<CodeImage>();
  if (run.options.symbolsWanted || run.options.debugWanted || run.referencesWanted) {
    CrossReference::Kept kept{run.options.symbolsWanted || run.referencesWanted, run.options.debugWanted};
    run.references = std::make_unique<CrossReference>(*run.symbols, kept, run.pass.locationCounter);
  }
}

// Every output of the run is created here. An output named like a file the
// run reads (the source given as P.LST with /L, say) would destroy it: that
// is a failure to write the output. The host replaces a link at the name
// and makes no file where the name holds anything but a file of its own;
// the name is recorded only once this run has created it, so that a failed
// run removes its own files and nothing else.
template <typename Output>
void CreateOutput(Host& host, RunState& run, const std::string& name, std::optional<Output>& output) {
  for (const std::string& input : run.source->InputPaths()) {
    if (host.SameFile(input, name)) throw FatalError(ErrorCode::kWriteFailed, name);
  }
  output.emplace(host, name);
  run.createdFiles.push_back(name);
}

void ReadDefinitions(Host& host, RunState& run) {
  SourceInput& source = *run.source;
  std::string definitionFileName = FindCpuDeclaration(source);
  run.definitionSearch = {source.Folder(), host.DefinitionFolders()};
  std::optional<std::string> path = FindNamedFile(host, definitionFileName, run.definitionSearch);
  std::unique_ptr<InputStream> stream = path ? host.OpenForReading(*path) : nullptr;
  if (!stream) throw FatalError(ErrorCode::kDefinitionNotFound).AttachSubject(definitionFileName);
  source.NoteInputPath(*path);
  run.definitionPath = *path;
  LineReader definitionFile(std::move(stream), ErrorCode::kDefinitionNotFound);
  DefinitionFile lines(definitionFile);
  LoadDefinitions(lines, *run.symbols, run.references.get(), *path);
}

PassContext ContextOf(Host& host, RunState& run) {
  return {host,     *run.source, *run.symbols, run.pass, run.image.get(), run.hex ? &*run.hex : nullptr,
          run.listing ? &*run.listing : nullptr, run.references.get(), run.warnings ? &*run.warnings : nullptr};
}

// Reads lines until END, or until the main source (and an included file
// still open) has no further line. An error that arises while a line is
// handled names that line.
void RunPass(Host& host, RunState& run, void (*handleLine)(const ScannedLine&, PassContext&)) {
  PassContext context = ContextOf(host, run);
  SourceInput& source = *run.source;
  ReadingMainSource(context);
  do {
    const ScannedLine& line = source.ReadLine();
    try {
      handleLine(line, context);
    } catch (FatalError& error) {
      error.AttachLocation(source.Location());
      throw;
    }
    if (source.CloseExhaustedInclude()) {
      if (context.listing != nullptr) context.listing->ReturnBanner(source.InputFileName());
      ReadingMainSource(context);
    }
  } while (!run.pass.endSeen && !source.Exhausted());
}

// Pass 2 reads the source again only for the listing; without one, it
// works from what pass 1 kept.
void StartPassTwo(Host& host, RunState& run) {
  if (!run.pass.passOne.keepsLines) run.source->OpenMain(host);
  run.pass.passTwo = true;
  if (run.options.listingWanted) CreateOutput(host, run, run.options.listingFileName, run.listing);
  if (run.options.hexWanted) CreateOutput(host, run, run.options.hexFileName, run.hex);
  run.pass.locationCounter = 0;
  run.pass.codeByteTotal = 0;
  run.pass.equListCursor = run.symbols->definitionEquCount;
  run.pass.endSeen = false;
}

void WriteOutputs(Host& host, RunState& run) {
  if (run.hex) {
    run.hex->Finish();
    run.hex.reset();
  }
  // What pass 1 kept for pass 2 makes room for the files written now.
  run.pass.passOne = {};
  if (run.options.binWanted) {
    std::optional<OutputFile> binary;
    CreateOutput(host, run, run.options.binFileName, binary);
    WriteBinaryFile(*binary, run.image->UpTo(static_cast<std::size_t>(run.pass.locationCounter)));
  }
  if (run.options.symbolsWanted) {
    std::optional<OutputFile> symbols;
    CreateOutput(host, run, run.options.symbolFileName, symbols);
    WriteSymbolFile(*symbols, *run.references, run.options.inputFileName);
  }
  if (run.options.debugWanted) {
    DebugLayout layout(*run.references);
    std::optional<HexWriter> image;
    CreateOutput(host, run, run.options.debugImageName, image);
    WriteDebugImage(*image, *run.references, run.image->UpTo(CodeImage::kSize));
    std::optional<OutputFile> debug;
    CreateOutput(host, run, run.options.debugFileName, debug);
    WriteDebugFile(*debug, *run.references, layout);
  }
  // Last, as it names every other output of the run, and itself.
  if (run.options.dependWanted) {
    std::optional<OutputFile> depend;
    CreateOutput(host, run, run.options.dependFileName, depend);
    WriteDependFile(*depend, run.createdFiles, run.source->InputPaths());
  }
}

// Gives the exit code of a run that the command line ends early, else 0.
int Assemble(Host& host, RunState& run, const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw FatalError(ErrorCode::kNoInputFile);
  CommandLine commandLine = ParseCommandLine(host, arguments);
  if (!commandLine.options) return commandLine.exitCode;
  run.options = *commandLine.options;
  if (run.options.warningsWanted || run.frontEnd != nullptr) {
    std::optional<DiagnosticFormat> printed;
    if (run.options.warningsWanted) printed = run.options.diagnostics;
    run.warningReport.emplace(host, printed, run.frontEnd);
    run.warnings.emplace(*run.warningReport);
  }
  run.source.emplace(run.options.inputFileName);
  AllocateBuffers(run);
  TimeOfDay start = host.Now();
  if (run.options.inputFileName.empty()) throw FatalError(ErrorCode::kNoInputFile);
  run.source->OpenMain(host);
  ReadDefinitions(host, run);
  PrintProgress(host, run, "Koniec czytania zbioru definicyjnego");

  run.pass.passOne.keepsLines = !run.options.listingWanted;
  RunPass(host, run, Pass1Line);
  if (!run.pass.endSeen) throw FatalError(ErrorCode::kNoEnd);
  if (run.references) run.references->CodeEnds(run.pass.locationCounter);
  if (run.warnings) run.warnings->CheckAfterEnd(*run.source);
  PrintProgress(host, run, "Koniec przebiegu 1");

  StartPassTwo(host, run);
  if (run.pass.passOne.keepsLines) {
    PassContext context = ContextOf(host, run);
    ReplayPass2(context);
  } else {
    RunPass(host, run, Pass2Line);
  }
  WriteOutputs(host, run);
  std::string elapsed = ElapsedText(start, host.Now());
  if (run.listing) {
    run.listing->Summary(run.options.inputFileName, run.pass.codeByteTotal, elapsed);
    run.listing.reset();
  }
  Say(host, run, std::string(kProgressMark) + " Koniec przebiegu 2\n");
  run.source->CloseMain();
  auto [success, totals] = SuccessSummary(run.options.inputFileName, run.pass.codeByteTotal, elapsed);
  Say(host, run, "\n" + success + "\n\n" + totals + "\n");
  host.FlushOut();
  return 0;
}

}  // namespace

std::string ElapsedText(const TimeOfDay& start, const TimeOfDay& end) {
  auto hundredths = [](const TimeOfDay& t) {
    return ((t.hour * 60L + t.minute) * 60L + t.second) * 100L + t.hundredths;
  };
  long elapsed = hundredths(end) - hundredths(start);
  if (elapsed < 0) elapsed += kHundredthsPerDay;
  long tenths = (elapsed + 5) / 10;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

namespace {

int RunWith(Host& host, RunState& run) {
  std::vector<std::string> arguments = host.Arguments();
  if (!AsksForQuiet(arguments)) PrintBanner(host);
  try {
    return Assemble(host, run, arguments);
  } catch (const FatalError& error) {
    ReportFatalError(host, error, run);
    return 1;
  } catch (const std::bad_alloc&) {
    ReportFatalError(host, FatalError(ErrorCode::kOutOfMemory), run);
    return 1;
  }
}

}  // namespace

int RunAssembler(Host& host, DiagnosticSink* frontEnd) {
  RunState run;
  run.frontEnd = frontEnd;
  return RunWith(host, run);
}

SourceCheck CheckSource(Host& host, DiagnosticSink& frontEnd, bool withReferences) {
  RunState run;
  run.frontEnd = &frontEnd;
  run.referencesWanted = withReferences;
  SourceCheck check;
  check.exitCode = RunWith(host, run);
  if (run.source) {
    check.cpuLine = run.source->CpuDeclarationLine();
    check.inputPaths = run.source->InputPaths();
  }
  check.definitionPath = run.definitionPath;
  check.symbols = std::move(run.symbols);
  check.references = std::move(run.references);
  return check;
}

}  // namespace tevron
