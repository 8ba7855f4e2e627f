#include "driver/error_report.h"

#include <string>

#include "common/text.h"

namespace tevron {
namespace {

constexpr std::size_t kTabWidth = 6;

// Messages of the start-up phase stand alone; those of the definition
// file name its line; all others name the source file and line.
enum class Layout { kPlain, kDefinitionLine, kSourceLine };

Layout LayoutOf(ErrorCode code) {
  auto number = static_cast<int>(code);
  if (number <= 7 || code == ErrorCode::kWriteFailed) return Layout::kPlain;
  if (number <= 9) return Layout::kDefinitionLine;
  return Layout::kSourceLine;
}

std::string ExpandTabs(const std::string& raw) {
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

std::string Message(const FatalError& error) {
  if (error.code() == ErrorCode::kWriteFailed) return "Blad zapisu zbioru \"" + error.fileName() + "\" !";
  return ErrorMessage(error.code());
}

std::string SourceLocation(const SourceInput& source, bool passTwo, std::string& fileName) {
  if (source.includeActive) {
    fileName = source.includeFileName;
    return std::to_string(source.includeLineNumber);
  }
  fileName = source.inputFileName;
  // In pass 1 the main counter still holds the number of the line before.
  return std::to_string(passTwo ? source.mainLineNumber : source.mainLineNumber + 1);
}

}  // namespace

const char* ErrorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::kNoInputFile: return "Nie podano zbioru wejsciowego !\nUzyj opcji pomocy: /? ";
    case ErrorCode::kOutOfMemory: return "Za malo pamieci na uruchomienie programu !";
    case ErrorCode::kInputNotFound: return "Nie znaleziono zbioru wejsciowego !";
    case ErrorCode::kNoCpuDeclaration: return "Brak deklaracji CPU !";
    case ErrorCode::kBadCpuDeclaration: return "Blad w deklaracji CPU !";
    case ErrorCode::kDefinitionNotFound: return "Nie znaleziono pliku definicyjnego CPU !";
    case ErrorCode::kNoDefinitions: return "Brak deklaracji w pliku CPU !";
    case ErrorCode::kBadDefinitionEqu: return "Blad w deklaracji EQU w zbiorze definicyjnym !";
    case ErrorCode::kDuplicateDefinition: return "Zdublowana etykieta w zbiorze definicyjnym CPU !";
    case ErrorCode::kBadEqu: return "Bledny zapis";
    case ErrorCode::kDuplicateLabel: return "Zdublowana etykieta";
    case ErrorCode::kUnknownMnemonic: return "Nieznany mnemonik";
    case ErrorCode::kNoEnd: return "Brak deklaracji konca pliku END";
    case ErrorCode::kBadOrg: return "Niepoprawna deklaracja ORG";
    case ErrorCode::kSyntax: return "Bledny zapis";
    case ErrorCode::kTooManyOperands: return "Zbyt wiele parametrow";
    case ErrorCode::kUndefinedLabel: return "Niezdefiniowana etykieta";
    case ErrorCode::kOutOfRange: return "Wartosc lub skok poza zakresem";
    case ErrorCode::kMissingOperand: return "Brakuje parametru";
    case ErrorCode::kHexConversion: return "Blad podczas tworzenia zbioru Intel-HEX !";
    case ErrorCode::kIncludeNotFound: return "Nie znaleziono zbioru w deklaracji \"include\" !";
    case ErrorCode::kNestedInclude: return "Niedozwolona deklaracja w dolaczonym zbiorze !";
    case ErrorCode::kCodeTooLarge: return "Rozmiar kodu przekracza 64kB (65536 bajty) !";
    case ErrorCode::kTooManyEqus: return "Zbyt duzo deklaracji EQU !";
    case ErrorCode::kTooManyLabels: return "Zbyt duzo etykiet !";
    case ErrorCode::kWriteFailed: break;
  }
  return "";
}

void ReportFatalError(Host& host, const FatalError& error, RunState& run) {
  std::string removalNotes = RemoveOutputs(host, run);
  std::string text = Message(error);
  switch (LayoutOf(error.code())) {
    case Layout::kPlain:
      text += "\n";
      break;
    case Layout::kDefinitionLine:
      text += " linia " + std::to_string(run.source.definitionLineNumber) + "\n\"" +
              ExpandTabs(run.source.rawLine) + "\"\n";
      break;
    case Layout::kSourceLine: {
      std::string fileName;
      std::string line = SourceLocation(run.source, run.pass.passTwo, fileName);
      text = "Zbior: \"" + fileName + "\"\nBlad w " + line + " linii: " + text + "\n\"" +
             ExpandTabs(run.source.rawLine) + "\"\n";
      break;
    }
  }
  // Standard output first, so that a console shows the progress lines above
  // the message; a failed flush (a closed pipe) is no concern of the report.
  host.FlushOut();
  host.WriteErr(text + removalNotes);
}

}  // namespace tevron
