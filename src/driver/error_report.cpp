#include "driver/error_report.h"

#include <algorithm>
#include <string>

#include "common/text.h"
#include "driver/diagnostic_format.h"
#include "driver/error_details.h"

namespace tevron {
namespace {

constexpr std::size_t kTabWidth = 6;

// How a message is laid out, and what it names.
enum class Layout {
  kPlain,           // the message alone: the start-up phase
  kOutputFile,      // the message and the output file that failed
  kDefinitionLine,  // the message, the definition file's line number, the CPU line
  kSourceLine,      // the source file, the line number, the message, the line
};

struct CatalogueEntry {
  Layout layout;
  const char* text;
};

// Every code's message and layout. A code added without its case here does
// not compile, in any build.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr CatalogueEntry EntryOf(ErrorCode code) {
  using enum ErrorCode;
  switch (code) {
    case kNoInputFile: return {Layout::kPlain, "Nie podano zbioru wejsciowego !\nUzyj opcji pomocy: /? "};
    case kOutOfMemory: return {Layout::kPlain, "Za malo pamieci na uruchomienie programu !"};
    case kInputNotFound: return {Layout::kPlain, "Nie znaleziono zbioru wejsciowego !"};
    case kNoCpuDeclaration: return {Layout::kPlain, "Brak deklaracji CPU !"};
    case kBadCpuDeclaration: return {Layout::kPlain, "Blad w deklaracji CPU !"};
    case kDefinitionNotFound: return {Layout::kPlain, "Nie znaleziono pliku definicyjnego CPU !"};
    case kNoDefinitions: return {Layout::kPlain, "Brak deklaracji w pliku CPU !"};
    case kBadDefinitionEqu: return {Layout::kDefinitionLine, "Blad w deklaracji EQU w zbiorze definicyjnym !"};
    case kDuplicateDefinition: return {Layout::kDefinitionLine, "Zdublowana etykieta w zbiorze definicyjnym CPU !"};
    case kBadEqu: return {Layout::kSourceLine, "Bledny zapis"};
    case kDuplicateLabel: return {Layout::kSourceLine, "Zdublowana etykieta"};
    case kUnknownMnemonic: return {Layout::kSourceLine, "Nieznany mnemonik"};
    case kNoEnd: return {Layout::kSourceLine, "Brak deklaracji konca pliku END"};
    case kBadOrg: return {Layout::kSourceLine, "Niepoprawna deklaracja ORG"};
    case kSyntax: return {Layout::kSourceLine, "Bledny zapis"};
    case kTooManyOperands: return {Layout::kSourceLine, "Zbyt wiele parametrow"};
    case kUndefinedLabel: return {Layout::kSourceLine, "Niezdefiniowana etykieta"};
    case kOutOfRange: return {Layout::kSourceLine, "Wartosc lub skok poza zakresem"};
    case kMissingOperand: return {Layout::kSourceLine, "Brakuje parametru"};
    case kHexConversion: return {Layout::kSourceLine, "Blad podczas tworzenia zbioru Intel-HEX !"};
    case kIncludeNotFound: return {Layout::kSourceLine, "Nie znaleziono zbioru w deklaracji \"include\" !"};
    case kNestedInclude: return {Layout::kSourceLine, "Niedozwolona deklaracja w dolaczonym zbiorze !"};
    case kCodeTooLarge: return {Layout::kSourceLine, "Rozmiar kodu przekracza 64kB (65536 bajty) !"};
    case kTooManyEqus: return {Layout::kSourceLine, "Zbyt duzo deklaracji EQU !"};
    case kTooManyLabels: return {Layout::kSourceLine, "Zbyt duzo etykiet !"};
    case kWriteFailed: return {Layout::kOutputFile, "Blad zapisu zbioru"};
    case kPassesDisagree:
      return {Layout::kSourceLine,
              "Blad wewnetrzny: przebieg 2 nie zgadza sie z przebiegiem 1 (prosimy o zgloszenie) !"};
  }
  // No code is outside the cases above.
  return {Layout::kPlain, ""};
}
#pragma GCC diagnostic pop

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// Closes and removes the outputs this run created; gives a line for each one
// that is left behind, so that the user does not take it for a result.
std::string RemoveOutputs(Host& host, RunState& run) {
  run.hex.reset();
  run.listing.reset();
  std::string notes;
  for (const std::string& name : run.createdFiles) {
    if (!host.RemoveFile(name)) notes += "Nie mozna usunac zbioru \"" + name + "\" !\n";
  }
  run.createdFiles.clear();
  return notes;
}

// The source line an error concerns: the one it was raised at, else the
// main-source line after the last one read.
SourceLocation LocationOf(const FatalError& error, const RunState& run) {
  if (error.location()) return *error.location();
  if (run.source) return run.source->LocationAfterLastLine();
  return {};
}

std::string ReportText(const FatalError& error, const RunState& run) {
  const CatalogueEntry entry = EntryOf(error.code());
  switch (entry.layout) {
    case Layout::kPlain: return std::string(entry.text) + "\n";
    case Layout::kOutputFile: return std::string(entry.text) + " " + Quoted(error.fileName()) + " !\n";
    case Layout::kDefinitionLine: {
      SourceLocation cpuLine = LocationOf(error, run);
      return std::string(entry.text) + " linia " + std::to_string(error.definitionLine().value_or(0)) + "\n" +
             Quoted(ExpandTabs(cpuLine.rawLine)) + "\n";
    }
    case Layout::kSourceLine: {
      SourceLocation at = LocationOf(error, run);
      return "Zbior: " + Quoted(at.fileName) + "\nBlad w " + std::to_string(at.lineNumber) + " linii: " + entry.text +
             "\n" + Quoted(ExpandTabs(at.rawLine)) + "\n";
    }
  }
  return {};
}

// The message's text on one line.
std::string OneLineText(const FatalError& error, const CatalogueEntry& entry) {
  if (entry.layout == Layout::kOutputFile) return std::string(entry.text) + " " + Quoted(error.fileName()) + " !";
  std::string text = entry.text;
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Errors 4 to 7 stand at the CPU line (error 4, having none, at the top of
// the main source); 8 and 9 at the definition file's line, which the CPU
// line brought in.
void PlaceAtDefinitions(Diagnostic& diagnostic, const FatalError& error, const RunState& run) {
  const SourceInput& source = *run.source;
  FileLine cpuLine{source.InputFileName(), source.CpuDeclarationLine()};
  if (error.code() == ErrorCode::kNoCpuDeclaration) {
    diagnostic.file = cpuLine.file;
    diagnostic.line = 1;
  } else if (error.definitionLine()) {
    diagnostic.file = run.definitionPath;
    diagnostic.line = *error.definitionLine();
    diagnostic.sourceLine = error.definitionText();
    diagnostic.includedFrom = cpuLine;
  } else {
    diagnostic.file = cpuLine.file;
    diagnostic.line = cpuLine.line;
    diagnostic.sourceLine = source.LocationAfterLastLine().rawLine;
  }
}

// A line of the included file is named by the path it was found at, with
// the INCLUDE line beside it.
void PlaceAtSourceLine(Diagnostic& diagnostic, const FatalError& error, const RunState& run) {
  SourceLocation at = LocationOf(error, run);
  diagnostic.file = at.fileName;
  diagnostic.line = at.lineNumber;
  diagnostic.sourceLine = at.rawLine;
  if (at.includeLine != 0) {
    diagnostic.file = at.path;
    diagnostic.includedFrom = FileLine{run.options.inputFileName, at.includeLine};
  }
}

void PlaceDiagnostic(Diagnostic& diagnostic, const FatalError& error, const RunState& run) {
  ErrorCode code = error.code();
  if (code == ErrorCode::kWriteFailed) {
    diagnostic.file = error.fileName();
  } else if (code == ErrorCode::kInputNotFound) {
    diagnostic.file = run.options.inputFileName;
  } else if (code >= ErrorCode::kNoCpuDeclaration && code <= ErrorCode::kDuplicateDefinition) {
    if (run.source) PlaceAtDefinitions(diagnostic, error, run);
  } else if (EntryOf(code).layout == Layout::kSourceLine) {
    PlaceAtSourceLine(diagnostic, error, run);
  }
}

}  // namespace

std::string ExpandTabs(std::string_view raw) {
  std::string expanded;
  for (char c : raw) {
    if (c == '\t') {
      expanded.append(kTabWidth, ' ');
    } else {
      expanded.push_back(c);
    }
  }
  return CutTo(expanded, kMaxLineLength);
}

Diagnostic DiagnosticOf(const FatalError& error, const RunState& run) {
  Diagnostic diagnostic;
  diagnostic.code = static_cast<int>(error.code());
  diagnostic.text = OneLineText(error, EntryOf(error.code()));
  PlaceDiagnostic(diagnostic, error, run);
  diagnostic.detail = ErrorDetail(error, run);
  return diagnostic;
}

void ReportFatalError(Host& host, const FatalError& error, RunState& run) {
  std::string removalNotes = RemoveOutputs(host, run);
  DiagnosticFormat format = run.options.diagnostics;
  std::string text;
  if (format != DiagnosticFormat::kConsole || run.frontEnd != nullptr) {
    Diagnostic diagnostic = DiagnosticOf(error, run);
    if (run.frontEnd != nullptr) run.frontEnd->Report(diagnostic);
    if (format != DiagnosticFormat::kConsole) text = OneLineForm(format, diagnostic);
  }
  if (format == DiagnosticFormat::kConsole) text = ReportText(error, run);
  // Standard output first, so that a console shows the progress lines above
  // the message; a failed flush (a closed pipe) is no concern of the report.
  host.FlushOut();
  host.WriteErr(text + removalNotes);
}

}  // namespace tevron
