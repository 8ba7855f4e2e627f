// The language server's protocol layer: one JSON-RPC message in, the
// messages to send out. It keeps the lifecycle (initialize, shutdown, exit)
// and answers every request it cannot serve with the protocol's error, so
// that no message leaves a client waiting or stops the server.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/host.h"
#include "lsp/workspace.h"

namespace tevron::lsp {

class Server {
 public:
  explicit Server(Host& disk) : workspace_(disk) {}

  // Handles one message body; gives the bodies to send, in order.
  std::vector<std::string> Handle(std::string_view body);

  bool ExitRequested() const { return state_ == State::kExited; }
  // 0 after a shutdown request, 1 for an exit without one.
  int ExitCode() const { return shutdownSeen_ ? 0 : 1; }

 private:
  enum class State { kStarting, kRunning, kShutDown, kExited };

  using Json = nlohmann::json;

  void HandleRequest(const Json& id, const std::string& method, const Json& params);
  void HandleNotification(const std::string& method, const Json& params);
  Json Answer(const std::string& method, const Json& params);
  bool ApplyChanges(const std::string& uri, const Json& changes);
  void Publish(const std::string& touched);

  Json Initialize();
  Json Hover(const Json& params);
  Json Definition(const Json& params);
  Json References(const Json& params);
  Json DocumentSymbols(const Json& params);
  Json Completion(const Json& params);

  void Send(const Json& message);
  void Respond(const Json& id, Json result);
  void RespondError(const Json& id, int code, const std::string& message);

  Workspace workspace_;
  State state_ = State::kStarting;
  bool shutdownSeen_ = false;
  std::vector<std::string> out_;
};

}  // namespace tevron::lsp
