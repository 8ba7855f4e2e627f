/*
 * Turns the program's arguments into the options of a run, or into an exit code when the run ends
 * at the command line. Each argument is classified by exact spelling, then handled from left to
 * right, so the first one that ends the run decides its exit code. Quiet is the exception: it is
 * looked for in all arguments beforehand, because it governs the banner. Output names are derived
 * only after the last argument, from the source name.
 */
#include "driver/command_line.h"

#include <algorithm>
#include <map>

#include "common/text.h"
#include "driver/banner.h"

namespace tevron {
namespace {

constexpr std::size_t kBaseNameLength = 8;

void ShowUsage(Host& host) {
  host.WriteOut(
      "Uzycie: TEVRON.EXE </[opcja1]> </[opcja2]> </[opcja3]> zbior_wejsciowy\n"
      "Opcje:\n"
      "        /H utworz zbior w formacie Intel-HEX\n"
      "        /L utworz zbior typu listing\n"
      "        /B utworz zbior binarny (rozmiar = adres ostatniego bajtu kodu)\n"
      "        /S utworz zbior z tablica symboli i odwolaniami do nich\n"
      "        /G utworz zbiory dla symulatora s51 i debuggera sdcdb (.ihx i .cdb)\n"
      "        /M utworz zbior zaleznosci dla programu make\n"
      "        /W wypisz ostrzezenia o wierszach rozumianych inaczej, niz wygladaja\n"
      "        --diagnostics=gnu lub --diagnostics=json: komunikaty po jednym wierszu\n"
      "        /? lub ? wyswietl te informacje\n"
      "Aby uzyskac wiecej informacji przeczytaj zbior TEVRON.DOC !\n"
      "\n");
}

// Standard output is flushed first, so that text already written there appears before the message
// on standard error.
void Complain(Host& host, const std::string& text, const std::string& argument) {
  host.FlushOut();
  host.WriteErr(text + "\"" + argument + "\" !\n");
}

}  // namespace

// The whole argument must match a table entry; anything else, a mistyped option included, counts
// as a file name and is left for ParseCommandLine to accept or refuse. The table is built once, on
// the first call.
ArgumentKind KindOf(const std::string& argument) {
  // The slash forms, with the dash forms and the long words that Unix
  // users reach for first.
  static const std::map<std::string, ArgumentKind> kOptionWords = {
      {"/?", ArgumentKind::kUsage},    {"?", ArgumentKind::kUsage},     {"-?", ArgumentKind::kUsage}, {"--help", ArgumentKind::kUsage},
      {"--version", ArgumentKind::kVersion},
      {"/h", ArgumentKind::kHex},      {"/H", ArgumentKind::kHex},      {"-h", ArgumentKind::kHex},   {"-H", ArgumentKind::kHex},
      {"/b", ArgumentKind::kBin},      {"/B", ArgumentKind::kBin},      {"-b", ArgumentKind::kBin},   {"-B", ArgumentKind::kBin},
      {"/l", ArgumentKind::kListing},  {"/L", ArgumentKind::kListing},  {"-l", ArgumentKind::kListing}, {"-L", ArgumentKind::kListing},
      {"/s", ArgumentKind::kSymbols},  {"/S", ArgumentKind::kSymbols},  {"-s", ArgumentKind::kSymbols}, {"-S", ArgumentKind::kSymbols},
      {"/g", ArgumentKind::kDebug},    {"/G", ArgumentKind::kDebug},    {"-g", ArgumentKind::kDebug},   {"-G", ArgumentKind::kDebug},
      {"/m", ArgumentKind::kDepend},   {"/M", ArgumentKind::kDepend},   {"-m", ArgumentKind::kDepend},  {"-M", ArgumentKind::kDepend},
      {"/w", ArgumentKind::kWarnings}, {"/W", ArgumentKind::kWarnings}, {"-w", ArgumentKind::kWarnings}, {"-W", ArgumentKind::kWarnings},
      {"--diagnostics=gnu", ArgumentKind::kGnuDiagnostics}, {"--diagnostics=json", ArgumentKind::kJsonDiagnostics},
      {"-q", ArgumentKind::kQuiet},    {"-Q", ArgumentKind::kQuiet},    {"--quiet", ArgumentKind::kQuiet},
  };
  auto option = kOptionWords.find(argument);
  return option == kOptionWords.end() ? ArgumentKind::kFileName : option->second;
}

bool AsksForQuiet(const std::vector<std::string>& arguments) {
  return std::ranges::any_of(arguments, [](const std::string& argument) { return KindOf(argument) == ArgumentKind::kQuiet; });
}

// Drops the folder first, so a dot in a folder name cannot cut the result, then keeps what stands
// before the first dot, at most eight characters. C:\SRC\PROGRAM12.ASM gives PROGRAM1. Without a
// dot, find gives npos and the minimum is the eight-character limit. A name that starts with a dot
// gives an empty base.
std::string BaseName(const std::string& argument) {
  std::size_t separator = argument.find_last_of("/\\:");
  std::string name = separator == std::string::npos ? argument : argument.substr(separator + 1);
  return name.substr(0, std::min(name.find('.'), kBaseNameLength));
}

CommandLine ParseCommandLine(Host& host, const std::vector<std::string>& arguments) {
  Options options;
  options.quiet = AsksForQuiet(arguments);
  for (const std::string& argument : arguments) {
    switch (KindOf(argument)) {
      case ArgumentKind::kUsage:
        ShowUsage(host);
        // No options with code 0 makes the caller stop here as a success; later arguments are not
        // looked at.
        return {std::nullopt, 0};
      case ArgumentKind::kVersion:
        // The banner names the program and its version; a quiet run has
        // not printed it before the arguments.
        if (options.quiet) PrintBanner(host);
        return {std::nullopt, 0};
      case ArgumentKind::kHex:
        options.hexWanted = true;
        break;
      case ArgumentKind::kBin:
        options.binWanted = true;
        break;
      case ArgumentKind::kListing:
        options.listingWanted = true;
        break;
      case ArgumentKind::kSymbols:
        options.symbolsWanted = true;
        break;
      case ArgumentKind::kDebug:
        options.debugWanted = true;
        break;
      case ArgumentKind::kDepend:
        options.dependWanted = true;
        break;
      case ArgumentKind::kWarnings:
        options.warningsWanted = true;
        break;
      case ArgumentKind::kGnuDiagnostics:
        // With several format arguments the last one stands.
        options.diagnostics = DiagnosticFormat::kGnu;
        break;
      case ArgumentKind::kJsonDiagnostics:
        options.diagnostics = DiagnosticFormat::kJson;
        break;
      case ArgumentKind::kQuiet: break;  // taken before the first argument
      case ArgumentKind::kFileName:
        // Other unknown words, such as -x, pass this test and are reported below as a file that
        // was not found.
        if ((StartsWith(argument, "/") || StartsWith(argument, "--diagnostics=")) && !host.IsRegularFile(argument)) {
          // An absolute path to an existing file is a file name, not an option.
          Complain(host, "Nieznany parametr: ", argument);
          return {std::nullopt, 1};
        }
        // A later file name replaces an earlier one, yet each must name an existing file or the
        // run ends with code 1.
        options.inputFileName = argument;
        if (!host.IsRegularFile(argument)) {
          Complain(host, "Nie znaleziono zbioru ", argument);
          return {std::nullopt, 1};
        }
        break;
    }
  }
  // Derived after the loop, so options may stand before or behind the file name. The base has no
  // folder, so neither do the output names, and sources that share their first eight characters
  // share them too: PROGRAM12.ASM with /H gives PROGRAM1.HEX.
  std::string base = BaseName(options.inputFileName);
  if (options.hexWanted) options.hexFileName = base + ".HEX";
  if (options.binWanted) options.binFileName = base + ".BIN";
  if (options.listingWanted) options.listingFileName = base + ".LST";
  if (options.symbolsWanted) options.symbolFileName = base + ".SYM";
  if (options.debugWanted) options.debugImageName = base + ".ihx";
  if (options.debugWanted) options.debugFileName = base + ".cdb";
  if (options.dependWanted) options.dependFileName = base + ".D";
  // With options alone on the command line the input name is still empty here; the caller must
  // test for that before it opens the source.
  return {options, 0};
}

}  // namespace tevron
