#include "driver/command_line.h"

#include "common/text.h"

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
      "        /? lub ? wyswietl te informacje\n"
      "Aby uzyskac wiecej informacji przeczytaj zbior TEVRON.DOC !\n"
      "\n");
}

void Complain(Host& host, const std::string& text, const std::string& argument) {
  host.FlushOut();
  host.WriteErr(text + "\"" + argument + "\" !\n");
}

}  // namespace

std::string BaseName(const std::string& argument) {
  std::size_t separator = argument.find_last_of("/\\:");
  std::string name = separator == std::string::npos ? argument : argument.substr(separator + 1);
  return name.substr(0, std::min(name.find('.'), kBaseNameLength));
}

std::optional<Options> ParseCommandLine(Host& host, const std::vector<std::string>& arguments, int& exitCode) {
  Options options;
  for (const std::string& argument : arguments) {
    if (argument == "/?" || argument == "?") {
      ShowUsage(host);
      exitCode = 0;
      return std::nullopt;
    }
    if (argument == "/h" || argument == "/H") {
      options.hexWanted = true;
    } else if (argument == "/b" || argument == "/B") {
      options.binWanted = true;
    } else if (argument == "/l" || argument == "/L") {
      options.listingWanted = true;
    } else if (StartsWith(argument, "/") && !host.IsRegularFile(argument)) {
      // An absolute path to an existing file is a file name, not an option.
      Complain(host, "Nieznany parametr: ", argument);
      exitCode = 1;
      return std::nullopt;
    } else {
      options.inputFileName = argument;
      if (!host.IsRegularFile(argument)) {
        Complain(host, "Nie znaleziono zbioru ", argument);
        exitCode = 1;
        return std::nullopt;
      }
    }
  }
  std::string base = BaseName(options.inputFileName);
  if (options.hexWanted) options.hexFileName = base + ".HEX";
  if (options.binWanted) options.binFileName = base + ".BIN";
  if (options.listingWanted) options.listingFileName = base + ".LST";
  return options;
}

}  // namespace tevron
