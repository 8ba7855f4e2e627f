// tevron-lsp: the language server, over standard input and output.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "driver/real_host.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace {

bool WriteAll(std::string_view bytes) {
  // write may take only part of what it is offered, so the rest is offered again until nothing is
  // left.
  while (!bytes.empty()) {
    ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A client that goes away ends the server through a failed write.
  std::signal(SIGPIPE, SIG_IGN);
  tevron::RealHost disk(argc, argv);
  tevron::lsp::Server server(disk);
  tevron::lsp::MessageReader reader;
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // End of input without an exit message: the code still tells whether a shutdown request came
    // first.
    if (count == 0) return server.ExitCode();
    if (count < 0) {
      // A signal broke into the wait before a byte arrived; the read is simply repeated.
      if (errno == EINTR) continue;
      return 1;
    }
    reader.Feed({buffer, static_cast<std::size_t>(count)});
    // One read may bring several messages or a fragment, so the reader is emptied before blocking
    // again.
    while (std::optional<std::string> body = reader.Next()) {
      for (const std::string& message : server.Handle(*body)) {
        if (!WriteAll(tevron::lsp::Framed(message))) return 1;
      }
      if (server.ExitRequested()) return server.ExitCode();
    }
  }
}
