// Drives whole runs over the in-memory host and checks what they leave.
//
// An input is four control bytes and then parts split by NUL bytes:
//   byte 0  bits 0-2: /H, /L, /B; bit 3: options and source name in lower
//           case; bit 4: one more argument ("?" with bit 5, else "/X");
//           bits 6-7: the source named F.ASM, ./F.ASM, SUB/F.ASM or not at all
//   byte 1  bits 0-2: the CPU line put above the main source (0: none, the
//           source brings its own; see kCpuLines); bit 3: outputs of an
//           earlier run lie at the output names; bits 4-5: what else lies
//           there (see AtOutputNames)
//   byte 2  bits 0-2: the host failure (see Failure); bits 3-7: the file it
//           strikes, in the order main source, definition file, the other
//           files, then the three outputs
//   byte 3  where the failure strikes: a read or write fails past byte 3
//           squared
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
// created and the links it replaced by its outputs.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

std::vector<std::string> Arguments(std::uint8_t flags) {
  bool lower = (flags & 8) != 0;
  std::vector<std::string> arguments;
  const char* options[] = {"/H", "/L", "/B"};
  for (int bit = 0; bit < 3; ++bit) {
    if (flags & (1 << bit)) arguments.push_back(lower ? Lower(options[bit]) : options[bit]);
  }
  if (flags & 16) arguments.emplace_back(flags & 32 ? "?" : "/X");
  const char* sources[] = {"F.ASM", "./F.ASM", "SUB/F.ASM", nullptr};
  if (const char* source = sources[flags >> 6]) arguments.push_back(lower ? Lower(source) : source);
  return arguments;
}

// The files of the run before it starts; gives the names a failure may strike.
std::vector<std::string> FillHost(MemoryHost& host, const std::uint8_t* control,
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
  for (const char* output : {"F.HEX", "F.LST", "F.BIN"}) {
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

void InjectFailure(MemoryHost& host, const std::uint8_t* control, const std::vector<std::string>& targets) {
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

std::optional<std::string> CreatedWithExtension(const MemoryHost& host, const char* extension) {
  for (const std::string& name : host.created) {
    if (name.size() >= 4 && Lower(name.substr(name.size() - 4)) == Lower(extension)) return name;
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

void CheckGoodRun(const MemoryHost& host) {
  std::optional<std::string> hex = CreatedWithExtension(host, ".HEX");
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
  if (std::optional<std::string> listing = CreatedWithExtension(host, ".LST")) {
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
// went only where an output was made in its place; no special file changed.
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
      Require(kept || host.created.count(name) != 0, "a link went that no output replaced");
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
int Run(const std::uint8_t* control, const std::vector<std::string>& parts, MemoryHost& host, Before& before,
        tevron::DiagnosticSink* frontEnd = nullptr) {
  host.arguments = Arguments(control[0]);
  std::vector<std::string> targets = FillHost(host, control, parts);
  InjectFailure(host, control, targets);
  before = SnapshotOf(host);
  return tevron::RunAssembler(host, frontEnd);
}

struct Collected : tevron::DiagnosticSink {
  void Report(const tevron::Diagnostic& diagnostic) override { all.push_back(diagnostic); }
  std::vector<tevron::Diagnostic> all;
};

void CheckSameWithWarnings(const std::uint8_t* control, const std::vector<std::string>& parts,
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
void CheckSameWithoutListing(const std::uint8_t* control, const std::vector<std::string>& parts,
                             const MemoryHost& withListing, int exitCode) {
  bool failureInjected = static_cast<Failure>(control[2] & 7) != Failure::kNone;
  bool specialFiles = static_cast<AtOutputNames>((control[1] >> 4) & 3) == AtOutputNames::kSpecialFiles;
  if ((control[0] & 2) == 0 || failureInjected || specialFiles) return;
  std::uint8_t changed[4] = {static_cast<std::uint8_t>(control[0] & ~2), control[1], control[2], control[3]};
  MemoryHost host;
  Before before;
  Require(Run(changed, parts, host, before) == exitCode, "another exit code without the listing");
  Require(host.out == withListing.out, "other console text without the listing");
  Require(host.err == withListing.err, "other messages without the listing");
  auto withoutListings = [](const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> kept;
    for (const auto& [name, contents] : files) {
      if (Lower(name) != "f.lst" && Lower(name) != "sub/f.lst") kept[name] = contents;
    }
    return kept;
  };
  Require(withoutListings(host.files) == withoutListings(withListing.files), "other files without the listing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t* control = data;
  std::vector<std::string> parts = SplitParts(data + 4, size - 4);
  MemoryHost host;
  Before before;
  int exitCode = Run(control, parts, host, before);

  Require(exitCode == 0 || exitCode == 1, "an exit code other than 0 and 1");
  Require(!PassesDisagreed(host.err), "the passes disagree");
  CheckUntouched(host, before);
  if (exitCode == 1) {
    Require(!host.err.empty(), "a failed run without a message");
    CheckFailedRun(host);
  } else if (!host.err.empty()) {
    Require(host.created.empty(), "a good run with a message");
  } else {
    CheckGoodRun(host);
  }
  CheckSameWithoutListing(control, parts, host, exitCode);
  CheckSameWithWarnings(control, parts, host, exitCode);
  return 0;
}
