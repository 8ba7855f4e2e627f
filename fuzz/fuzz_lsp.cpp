// Feeds the language server's message layer: the input is the byte stream
// a client writes, cut into pieces at each byte 0xFF (so that the framing
// meets headers and bodies split anywhere). Every whole message goes to a
// server over an in-memory disk with one chip file; each answer it gives
// must be JSON, and nothing may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "driver/memory_host.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace {

constexpr const char* kDefinitions = "chip\r\n*\r\nP1 EQU 90H ; sfr\r\nP1_0 EQU 90H ; bit P1.0\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tevron::MemoryHost disk;
  disk.definitionFolders = {"/defs"};
  disk.files["/defs/CHIP.DEF"] = kDefinitions;
  disk.files["/w/part.inc"] = "  NOP\r\n";
  tevron::lsp::Server server(disk);
  tevron::lsp::MessageReader reader;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty() && !server.ExitRequested()) {
    std::size_t cut = input.find('\xFF');
    reader.Feed(input.substr(0, cut));
    input.remove_prefix(cut == std::string_view::npos ? input.size() : cut + 1);
    while (auto body = reader.Next()) {
      for (const std::string& answer : server.Handle(*body)) {
        if (nlohmann::json::parse(answer, nullptr, false).is_discarded()) std::abort();
      }
    }
  }
  return 0;
}
