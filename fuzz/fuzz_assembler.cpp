// Drives whole runs over the in-memory host. The input is the main source
// after its CPU line; a byte 0x01 0x01 pair splits off the included file X,
// and the first byte picks the output options.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "driver/assembler.h"
#include "driver/memory_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t split = input.find("\x01\x01");
  tevron::MemoryHost host;
  host.files["8051.DEF"] = "chip\r\n*\r\nACC EQU 0E0H\r\nB EQU 0F0H\r\nCY EQU 0D7H\r\n";
  host.files["F.ASM"] = "CPU 8051.DEF\r\n" + input.substr(0, split);
  host.files["X"] = split == std::string::npos ? std::string() : input.substr(split + 2);
  host.arguments = {"F.ASM"};
  if (data[0] & 1) host.arguments.push_back("/H");
  if (data[0] & 2) host.arguments.push_back("/L");
  if (data[0] & 4) host.arguments.push_back("/B");
  int exitCode = tevron::RunAssembler(host);
  bool outputsLeft = host.HasFile("F.HEX") || host.HasFile("F.LST") || host.HasFile("F.BIN");
  // A failed run reports itself and leaves nothing behind.
  if (exitCode != 0 && exitCode != 1) std::abort();
  if (exitCode == 1 && (host.err.empty() || outputsLeft)) std::abort();
  if (exitCode == 0 && !host.err.empty()) std::abort();
  return 0;
}
