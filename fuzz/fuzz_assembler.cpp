// Drives whole runs over the in-memory host and checks what they leave.
//
// An input is five control bytes and then parts split by NUL bytes:
//   byte 0  bits 0-2: /H, /L, /B; bit 3: options and source name in lower
//           case; bit 4: one more argument ("?" with bit 5, else "/X");
//           bits 6-7: the source named F.ASM, ./F.ASM, SUB/F.ASM or not at all
//   byte 1  bits 0-2: the CPU line put above the main source (0: none, the
//           source brings its own; see kCpuLines); bit 3: outputs of an
//           earlier run lie at the output names; bits 4-5: what else lies
//           there (see AtOutputNames)
//   byte 2  bits 0-2: the host failure (see Failure); bits 3-7: the file it
//           strikes, in the order main source, definition file, the other
//           files, then the seven outputs (see kOutputs)
//   byte 3  where the failure strikes: a read or write fails past byte 3
//           squared
//   byte 4  bits 0-2: /S, /G, /M; bit 3: /W; bits 4-5: no --diagnostics=,
//           gnu, json, or gnu and then json; bit 6: -q; bit 7: the dash
//           forms (-S, --quiet) instead of the slash forms (/S, -Q)
//   parts   the main source, the contents of 8051.DEF (when empty, three
//           plain EQUs), then pairs of a file name and its contents
//
// The same run with a front end's sink, which turns the warnings on, must
// give the same exit code, console text and files: a warning changes
// nothing, and only a failed run ends with an error diagnostic.
//
// After a good run the HEX records must decode to exactly the bytes of the
// binary and of the listing's code column; after a failed one nothing the
// run created may be left (unless its removal failed and the run said so).
// After any run nothing else may have changed: a run removes only what it
// created and the links it replaced by its outputs. A good run made the
// symbol table, the debug files and the dependency file exactly when asked
// for them, the .ihx holds the same bytes as the HEX, and each label of the
// symbol table has the address the listing shows at its line.
//
// The options of byte 4 change one thing each, checked against the same run
// without them: /S /G /M add their files and change nothing else; -q
// empties standard output (the usage text still shows) and changes nothing
// else; /W and --diagnostics= change standard error alone.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/assembler.h"
#include "driver/memory_host.h"

namespace {

using tevron::MemoryHost;

constexpr std::size_t kControlBytes = 5;
using Control = std::array<std::uint8_t, kControlBytes>;

// The bits of byte 4.
constexpr std::uint8_t kSymbols = 1;
constexpr std::uint8_t kDebug = 2;
constexpr std::uint8_t kDepend = 4;
constexpr std::uint8_t kNewOutputs = kSymbols | kDebug | kDepend;
constexpr std::uint8_t kWarnings = 8;
constexpr std::uint8_t kDiagnostics = 0x30;
constexpr std::uint8_t kQuiet = 0x40;
constexpr std::uint8_t kDashForms = 0x80;

// The names of every output a run may make, HEX, listing, binary first.
const char* const kOutputs[] = {"F.HEX", "F.LST", "F.BIN", "F.SYM", "F.ihx", "F.cdb", "F.D"};

constexpr const char* kShippedFolder = "/usr/share/tevron/defs";
constexpr const char* kDefaultDefinitions = "chip\r\n*\r\nACC EQU 0E0H\r\nB EQU 0F0H\r\nCY EQU 0D7H\r\n";
constexpr const char* kKeep = "precious\r\n";

// The CPU line above the main source, by byte 1: none, a local file, the
// same in lower case (the case-insensitive lookup), a shipped file in either
// case, a file in a folder, no file name at all, a file that is only shipped.
const char* const kCpuLines[] = {
    nullptr,
    "CPU 8051.DEF\r\n",
    "cpu 8051.def\r\n",
    "CPU AT89S52.DEF\r\n",
    "CPU at89s52.def\r\n",
    "\tCPU SUB/X.DEF\r\n",
    "CPU\r\n",
    "CPU 8052.DEF\r\n",
};

// kStat: the status of the name cannot be read (an lstat that fails).
enum class Failure { kNone, kCreate, kWrite, kRead, kClose, kRemove, kOpen, kStat };

// What lies at the output names besides outputs of an earlier run.
enum class AtOutputNames { kNothing, kSymbolicLinks, kHardLinks, kSpecialFiles };

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void Require(bool condition, const char* what) {
  if (!condition) Fail(what);
}

const std::map<std::string, std::string>& ShippedDefinitions() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> read;
    for (const auto& entry : std::filesystem::directory_iterator(TEVRON_SHIPPED_DEFS)) {
      std::ifstream file(entry.path(), std::ios::binary);
      read[std::string(kShippedFolder) + "/" + entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(file), {});
    }
    return read;
  }();
  return files;
}

std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  for (;;) {
    std::size_t end = rest.find('\0');
    parts.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) return parts;
    rest.remove_prefix(end + 1);
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Arguments(const Control& control) {
  std::uint8_t flags = control[0];
  std::uint8_t more = control[4];
  bool lower = (flags & 8) != 0;
  auto spelt = [lower](std::string option) { return lower ? Lower(std::move(option)) : option; };
  std::vector<std::string> arguments;
  const char* options[] = {"/H", "/L", "/B"};
  for (int bit = 0; bit < 3; ++bit) {
    if (flags & (1 << bit)) arguments.push_back(spelt(options[bit]));
  }
  const char* moreOptions[] = {"/S", "/G", "/M", "/W"};
  for (int bit = 0; bit < 4; ++bit) {
    std::string option = moreOptions[bit];
    if (more & kDashForms) option[0] = '-';
    if (more & (1 << bit)) arguments.push_back(spelt(option));
  }
  int diagnostics = (more & kDiagnostics) >> 4;
  if (diagnostics & 1) arguments.emplace_back("--diagnostics=gnu");
  if (diagnostics & 2) arguments.emplace_back("--diagnostics=json");
  if (flags & 16) arguments.emplace_back(flags & 32 ? "?" : "/X");
  const char* sources[] = {"F.ASM", "./F.ASM", "SUB/F.ASM", nullptr};
  if (const char* source = sources[flags >> 6]) arguments.push_back(spelt(source));
  // After the source: -q counts wherever it stands.
  if (more & kQuiet) arguments.push_back(more & kDashForms ? "--quiet" : spelt("-Q"));
  return arguments;
}

// The files of the run before it starts; gives the names a failure may strike.
std::vector<std::string> FillHost(MemoryHost& host, const Control& control,
                                  const std::vector<std::string>& parts) {
  std::string mainPath = (control[0] >> 6) == 2 ? "SUB/F.ASM" : "F.ASM";
  const char* cpuLine = kCpuLines[control[1] & 7];
  host.files[mainPath] = (cpuLine ? cpuLine : "") + parts[0];
  std::string definitions = parts.size() > 1 && !parts[1].empty() ? parts[1] : kDefaultDefinitions;
  host.files["8051.DEF"] = definitions;
  host.files["SUB/X.DEF"] = definitions;
  host.files["KEEP.TXT"] = kKeep;
  for (const auto& [path, contents] : ShippedDefinitions()) host.files[path] = contents;
  host.definitionFolders = {kShippedFolder};
  std::vector<std::string> targets = {mainPath, "8051.DEF"};
  for (std::size_t part = 2; part + 1 < parts.size(); part += 2) {
    std::string name = MemoryHost::Normalise(parts[part]);
    if (name.empty() || name.back() == '/' || host.files.count(name) != 0) continue;
    host.files[name] = parts[part + 1];
    targets.push_back(name);
  }
  for (const char* output : kOutputs) {
    if (control[1] & 8) host.files[output] = "stale\r\n";
    switch (static_cast<AtOutputNames>((control[1] >> 4) & 3)) {
      case AtOutputNames::kSymbolicLinks: host.links[output] = "KEEP.TXT"; break;
      case AtOutputNames::kHardLinks:
        host.files.erase(output);
        host.hardLinks[output] = "KEEP.TXT";
        break;
      case AtOutputNames::kSpecialFiles:
        host.files.erase(output);
        host.specialFiles.insert(output);
        break;
      case AtOutputNames::kNothing: break;
    }
    targets.emplace_back(output);
  }
  return targets;
}

void InjectFailure(MemoryHost& host, const Control& control, const std::vector<std::string>& targets) {
  const std::string& target = targets[(control[2] >> 3) % targets.size()];
  std::size_t limit = std::size_t{control[3]} * control[3];
  switch (static_cast<Failure>(control[2] & 7)) {
    case Failure::kCreate: host.failingCreates.insert(target); break;
    case Failure::kWrite: host.writeLimits[target] = limit; break;
    case Failure::kRead: host.readLimits[target] = limit; break;
    case Failure::kClose: host.failingCloses.insert(target); break;
    case Failure::kRemove: host.failingRemoves.insert(target); break;
    case Failure::kOpen: host.unreadable.insert(target); break;
    case Failure::kStat: host.failingStats.insert(target); break;
    case Failure::kNone: break;
  }
}

bool HasExtension(const std::string& name, std::string_view extension) {
  return name.size() >= extension.size() && Lower(name.substr(name.size() - extension.size())) == Lower(std::string(extension));
}

std::optional<std::string> CreatedWithExtension(const MemoryHost& host, std::string_view extension) {
  for (const std::string& name : host.created) {
    if (HasExtension(name, extension)) return name;
  }
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int HexByte(const std::string& text, std::size_t at) {
  Require(at + 1 < text.size(), "hex digits cut short");
  int high = HexDigit(text[at]);
  int low = HexDigit(text[at + 1]);
  Require(high >= 0 && low >= 0, "not an upper-case hex digit");
  return high * 16 + low;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    Require(end != std::string::npos, "a line without CR LF");
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Address to byte, from the data records; the end record must come last.
std::map<unsigned, int> DecodeHex(const std::string& hex) {
  std::map<unsigned, int> bytes;
  std::vector<std::string> lines = Lines(hex);
  Require(!lines.empty() && lines.back() == ":00000001FF", "no end record at the end");
  lines.pop_back();
  for (const std::string& line : lines) {
    Require(line.size() >= 11 && line[0] == ':', "not a record");
    int count = HexByte(line, 1);
    Require(line.size() == 11 + 2 * static_cast<std::size_t>(count), "record length");
    unsigned address = HexByte(line, 3) * 256U + HexByte(line, 5);
    Require(HexByte(line, 7) == 0, "not a data record");
    int sum = 0;
    for (std::size_t at = 1; at < line.size(); at += 2) sum += HexByte(line, at);
    Require(sum % 256 == 0, "checksum");
    for (int k = 0; k < count; ++k) {
      Require(bytes.emplace(address + k, HexByte(line, 9 + 2 * k)).second, "an address written twice");
    }
  }
  return bytes;
}

// Address to byte, from the listing's code column: the line number field
// (wider for numbers of six digits), the address, a blank and up to four
// bytes of code.
std::map<unsigned, int> DecodeListing(const std::string& listing) {
  std::map<unsigned, int> bytes;
  for (const std::string& line : Lines(listing)) {
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    std::size_t at = digits >= 6 ? digits + 2 : 7;
    if (line.size() < at + 5 || line[at + 4] != ' ') continue;
    if (line.compare(at - 2, 2, "  ") != 0) continue;
    bool address = true;
    for (std::size_t k = 0; k < 4; ++k) address = address && HexDigit(line[at + k]) >= 0;
    if (!address) continue;
    unsigned base = static_cast<unsigned>(std::stoul(line.substr(at, 4), nullptr, 16));
    std::size_t code = at + 5;
    for (unsigned k = 0; k < 4 && code + 1 < line.size() && HexDigit(line[code]) >= 0 && HexDigit(line[code + 1]) >= 0;
         ++k, code += 2) {
      Require(bytes.emplace(base + k, HexByte(line, code)).second, "a listed address twice");
    }
  }
  return bytes;
}

// A file's name without its folders, in upper case: the listing's banners
// and the symbol table spell the same file in different ways.
std::string FileKey(std::string_view name) {
  std::size_t slash = name.find_last_of('/');
  std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base;
}

// A source line as the listing names it: its file and its number.
using ListedLine = std::pair<std::string, unsigned>;
constexpr unsigned kNoAddress = ~0U;
constexpr unsigned kTwice = ~0U - 1;

// The address each numbered listing line shows, kNoAddress where it shows
// none, kTwice for a file and line listed more than once (a file included
// twice, or two files of one name).
std::map<ListedLine, unsigned> ListedAddresses(const std::string& listing, const std::string& mainFile) {
  std::map<ListedLine, unsigned> addresses;
  std::string file = FileKey(mainFile);
  constexpr std::string_view kBanner = "Zbior: \"";
  for (const std::string& line : Lines(listing)) {
    if (line.rfind(kBanner, 0) == 0 && line.size() > kBanner.size() && line.back() == '"') {
      file = FileKey(std::string_view(line).substr(kBanner.size(), line.size() - kBanner.size() - 1));
      continue;
    }
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[start]))) continue;
    std::size_t digits = start;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    if (digits - start > 9) continue;
    auto number = static_cast<unsigned>(std::stoul(line.substr(start, digits - start)));
    std::size_t at = digits >= 6 ? digits + 2 : 7;
    bool hasAddress = line.size() >= at + 4 && (line.size() == at + 4 || line[at + 4] == ' ');
    for (std::size_t k = 0; hasAddress && k < 4; ++k) hasAddress = HexDigit(line[at + k]) >= 0;
    unsigned address = hasAddress ? static_cast<unsigned>(std::stoul(line.substr(at, 4), nullptr, 16)) : kNoAddress;
    auto [entry, added] = addresses.emplace(ListedLine{file, number}, address);
    if (!added) entry->second = kTwice;
  }
  return addresses;
}

// Every label of the symbol table has the address the listing shows at the
// line that defines it.
void CheckLabelsAgainstListing(const std::string& symbols, const std::string& listing) {
  std::vector<std::string> lines = Lines(symbols);
  constexpr std::string_view kTitle = "Tablica symboli: \"";
  Require(!lines.empty() && lines[0].rfind(kTitle, 0) == 0 && lines[0].back() == '"', "no symbol table title");
  std::map<ListedLine, unsigned> listed =
      ListedAddresses(listing, lines[0].substr(kTitle.size(), lines[0].size() - kTitle.size() - 1));
  for (const std::string& line : lines) {
    if (line == "Symbole wedlug wartosci:") return;
    std::istringstream fields(line);
    std::string name;
    std::string kind;
    std::string value;
    std::string place;
    fields >> name >> kind >> value;
    if (kind != "etykieta" || line.rfind(' ', 0) == 0) continue;
    for (std::string field; fields >> field;) place = field;
    std::size_t colon = place.find_last_of(':');
    if (colon == std::string::npos || colon + 1 == place.size() || value.size() != 5) continue;
    if (place.find_first_not_of("0123456789", colon + 1) != std::string::npos || place.size() - colon > 10) continue;
    auto found = listed.find({FileKey(place.substr(0, colon)), static_cast<unsigned>(std::stoul(place.substr(colon + 1)))});
    if (found == listed.end() || found->second == kTwice) continue;
    Require(found->second != kNoAddress, "a label on a listing line without an address");
    Require(found->second == std::stoul(value.substr(0, 4), nullptr, 16), "a label's value is not its listed address");
  }
}

// A good run left each output it was asked for and no other.
void CheckOutputsAsked(const MemoryHost& host, const Control& control) {
  const bool asked[] = {(control[0] & 1) != 0,      (control[0] & 2) != 0,     (control[0] & 4) != 0,
                        (control[4] & kSymbols) != 0, (control[4] & kDebug) != 0, (control[4] & kDebug) != 0,
                        (control[4] & kDepend) != 0};
  for (std::size_t k = 0; k < std::size(kOutputs); ++k) {
    std::string_view name = kOutputs[k];
    std::optional<std::string> made = CreatedWithExtension(host, name.substr(1));
    Require(made.has_value() == asked[k], "an output made that was not asked for, or none made that was");
    Require(!made || host.HasFile(*made), "an output of a good run gone");
  }
}

void CheckGoodRun(const MemoryHost& host, const Control& control) {
  bool usage = (control[0] & 48) == 48;
  if (!usage) CheckOutputsAsked(host, control);
  std::optional<std::string> hex = CreatedWithExtension(host, ".HEX");
  std::optional<std::string> debugImage = CreatedWithExtension(host, ".ihx");
  if (hex && debugImage) {
    Require(DecodeHex(host.File(*debugImage)) == DecodeHex(host.File(*hex)), "the .ihx and the HEX differ");
  }
  std::optional<std::string> symbols = CreatedWithExtension(host, ".SYM");
  std::optional<std::string> listing = CreatedWithExtension(host, ".LST");
  if (symbols && listing) CheckLabelsAgainstListing(host.File(*symbols), host.File(*listing));
  if (!hex) hex = debugImage;
  if (!hex) return;
  std::map<unsigned, int> code = DecodeHex(host.File(*hex));
  if (std::optional<std::string> binary = CreatedWithExtension(host, ".BIN")) {
    const std::string& image = host.File(*binary);
    for (const auto& [address, byte] : code) Require(address < image.size(), "a HEX byte past the binary");
    for (std::size_t address = 0; address < image.size(); ++address) {
      auto found = code.find(static_cast<unsigned>(address));
      int expected = found == code.end() ? 0xFF : found->second;
      Require(static_cast<unsigned char>(image[address]) == expected, "binary and HEX differ");
    }
  }
  if (listing) {
    Require(DecodeListing(host.File(*listing)) == code, "listing and HEX differ");
  }
}

// The message of the check that both passes agree, wherever it stands; the
// quoted source line and the file names are the user's text, not the
// program's.
bool PassesDisagreed(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    bool usersText = line.rfind('"', 0) == 0 || line.rfind("Zbior: ", 0) == 0 ||
                     line.rfind("Blad zapisu zbioru ", 0) == 0 || line.rfind("Nie mozna usunac zbioru ", 0) == 0;
    if (!usersText && line.find("Blad wewnetrzny") != std::string::npos) return true;
  }
  return false;
}

// What lay on the host before the run.
struct Before {
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> links;
  std::map<std::string, std::string> hardLinks;
  std::set<std::string> specialFiles;
};

Before SnapshotOf(const MemoryHost& host) { return {host.files, host.links, host.hardLinks, host.specialFiles}; }

// Every file the run did not create is as it was; no link appeared, and one
// went only where an output was made in its place, or where the create of
// that output failed once the link was out of its way (the run then names
// the output it could not write); no special file changed.
void CheckUntouched(const MemoryHost& host, const Before& before) {
  for (const auto& [name, contents] : host.files) {
    if (host.created.count(name) != 0) continue;
    auto earlier = before.files.find(name);
    Require(earlier != before.files.end(), "a file the run did not create appeared");
    Require(earlier->second == contents, "a file the run did not create changed");
  }
  for (const auto& [name, contents] : before.files) {
    Require(host.files.count(name) != 0 || host.created.count(name) != 0, "a file the run did not create vanished");
  }
  for (const auto* links : {&before.links, &before.hardLinks}) {
    for (const auto& [name, target] : *links) {
      bool kept = host.links.count(name) + host.hardLinks.count(name) != 0;
      bool createFailed = host.failingCreates.count(name) != 0 && host.removed.count(name) != 0 &&
                          host.err.find(name) != std::string::npos;
      Require(kept || createFailed || host.created.count(name) != 0, "a link went that no output replaced");
    }
  }
  for (const auto& [name, target] : host.links) Require(before.links.count(name) != 0, "a link appeared");
  for (const auto& [name, file] : host.hardLinks) Require(before.hardLinks.count(name) != 0, "a hard link appeared");
  Require(host.specialFiles == before.specialFiles, "a special file changed");
  for (const std::string& name : host.created) Require(before.specialFiles.count(name) == 0, "a special file written");
}

void CheckFailedRun(const MemoryHost& host) {
  for (const std::string& name : host.created) {
    if (host.files.count(name) == 0) continue;
    Require(host.failingRemoves.count(name) != 0, "an output of the failed run left");
    Require(host.err.find("Nie mozna usunac zbioru \"" + name + "\" !") != std::string::npos,
            "an output left unsaid");
  }
}

// One run of the input, with the control bytes as given.
int Run(const Control& control, const std::vector<std::string>& parts, MemoryHost& host, Before& before,
        tevron::DiagnosticSink* frontEnd = nullptr) {
  host.arguments = Arguments(control);
  std::vector<std::string> targets = FillHost(host, control, parts);
  InjectFailure(host, control, targets);
  before = SnapshotOf(host);
  return tevron::RunAssembler(host, frontEnd);
}

struct Collected : tevron::DiagnosticSink {
  void Report(const tevron::Diagnostic& diagnostic) override { all.push_back(diagnostic); }
  std::vector<tevron::Diagnostic> all;
};

void CheckSameWithWarnings(const Control& control, const std::vector<std::string>& parts,
                           const MemoryHost& plain, int exitCode) {
  MemoryHost host;
  Before before;
  Collected sink;
  Require(Run(control, parts, host, before, &sink) == exitCode, "another exit code with warnings");
  Require(host.out == plain.out, "other console text with warnings");
  Require(host.err == plain.err, "other messages with warnings");
  Require(host.files == plain.files, "other files with warnings");
  bool failed = !sink.all.empty() && sink.all.back().severity == tevron::Severity::kError;
  Require(!failed || exitCode == 1, "an error diagnostic of a good run");
  for (std::size_t k = 0; k + 1 < sink.all.size(); ++k) {
    Require(sink.all[k].severity == tevron::Severity::kWarning, "a diagnostic after the error");
  }
}

// Pass 2 works from what pass 1 kept when it writes no listing: the same
// input without /L must give the same console text, exit code and files,
// apart from the listing. Only where no failure is injected, which could
// strike the listing itself.
// The files but those named with one of the extensions.
std::map<std::string, std::string> FilesBut(const MemoryHost& host, std::initializer_list<std::string_view> extensions) {
  std::map<std::string, std::string> kept;
  for (const auto& file : host.files) {
    if (std::none_of(extensions.begin(), extensions.end(),
                     [&file](std::string_view extension) { return HasExtension(file.first, extension); })) {
      kept.insert(file);
    }
  }
  return kept;
}

// A failure injected, or special files at the output names, may strike an
// output that only one of two runs makes.
bool OutputsMayFail(const Control& control) {
  bool failureInjected = static_cast<Failure>(control[2] & 7) != Failure::kNone;
  bool specialFiles = static_cast<AtOutputNames>((control[1] >> 4) & 3) == AtOutputNames::kSpecialFiles;
  return failureInjected || specialFiles;
}

// Pass 2 works from what pass 1 kept when it writes no listing: the same
// input without /L must give the same console text, exit code and files,
// apart from the listing and the dependency file that names it.
void CheckSameWithoutListing(const Control& control, const std::vector<std::string>& parts,
                             const MemoryHost& withListing, int exitCode) {
  if ((control[0] & 2) == 0 || OutputsMayFail(control)) return;
  Control changed = control;
  changed[0] &= ~2;
  MemoryHost host;
  Before before;
  Require(Run(changed, parts, host, before) == exitCode, "another exit code without the listing");
  Require(host.out == withListing.out, "other console text without the listing");
  Require(host.err == withListing.err, "other messages without the listing");
  Require(FilesBut(host, {".LST", ".D"}) == FilesBut(withListing, {".LST", ".D"}), "other files without the listing");
}

// /S /G /M add their files and change nothing else.
void CheckSameWithoutNewOutputs(const Control& control, const std::vector<std::string>& parts,
                                const MemoryHost& withThem, int exitCode) {
  if ((control[4] & kNewOutputs) == 0 || OutputsMayFail(control)) return;
  Control changed = control;
  changed[4] &= ~kNewOutputs;
  MemoryHost host;
  Before before;
  Require(Run(changed, parts, host, before) == exitCode, "another exit code without /S /G /M");
  Require(host.out == withThem.out, "other console text without /S /G /M");
  Require(host.err == withThem.err, "other messages without /S /G /M");
  std::initializer_list<std::string_view> theirs = {".SYM", ".ihx", ".cdb", ".D"};
  Require(FilesBut(host, theirs) == FilesBut(withThem, theirs), "other files without /S /G /M");
}

// -q empties standard output, but for the usage text, and changes nothing
// else.
void CheckSameWithoutQuiet(const Control& control, const std::vector<std::string>& parts, const MemoryHost& quiet,
                           int exitCode) {
  if ((control[4] & kQuiet) == 0) return;
  Control changed = control;
  changed[4] &= ~kQuiet;
  MemoryHost host;
  Before before;
  Require(Run(changed, parts, host, before) == exitCode, "another exit code without -q");
  bool usage = (control[0] & 48) == 48;
  Require(usage ? host.out.ends_with(quiet.out) : quiet.out.empty(), "console text in a quiet run");
  Require(host.err == quiet.err, "other messages without -q");
  Require(host.files == quiet.files, "other files without -q");
}

// /W and --diagnostics= change standard error alone. Gives the messages of
// the run without them.
std::string CheckSameWithoutWarnings(const Control& control, const std::vector<std::string>& parts,
                                     const MemoryHost& withThem, int exitCode) {
  if ((control[4] & (kWarnings | kDiagnostics)) == 0) return withThem.err;
  Control changed = control;
  changed[4] &= ~(kWarnings | kDiagnostics);
  MemoryHost host;
  Before before;
  Require(Run(changed, parts, host, before) == exitCode, "another exit code without /W");
  Require(host.out == withThem.out, "other console text without /W");
  Require(host.files == withThem.files, "other files without /W");
  Require(host.err.empty() == withThem.err.empty() || (control[4] & kWarnings) != 0, "messages come or go without /W");
  return host.err;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kControlBytes) return 0;
  Control control{};
  std::copy(data, data + kControlBytes, control.begin());
  std::vector<std::string> parts = SplitParts(data + kControlBytes, size - kControlBytes);
  MemoryHost host;
  Before before;
  int exitCode = Run(control, parts, host, before);

  Require(exitCode == 0 || exitCode == 1, "an exit code other than 0 and 1");
  Require(!PassesDisagreed(host.err), "the passes disagree");
  CheckUntouched(host, before);
  // The warnings /W prints make no message of a good run.
  std::string messages = CheckSameWithoutWarnings(control, parts, host, exitCode);
  if (exitCode == 1) {
    Require(!host.err.empty(), "a failed run without a message");
    CheckFailedRun(host);
  } else if (!messages.empty()) {
    Require(host.created.empty(), "a good run with a message");
  } else {
    CheckGoodRun(host, control);
  }
  CheckSameWithoutListing(control, parts, host, exitCode);
  CheckSameWithoutNewOutputs(control, parts, host, exitCode);
  CheckSameWithoutQuiet(control, parts, host, exitCode);
  CheckSameWithWarnings(control, parts, host, exitCode);
  return 0;
}
