/*
 * Turns one JSON-RPC message into the messages to send back. Handle checks the envelope, then
 * passes a request to Answer for a response, or a notification to the workspace, after which
 * Publish sends diagnostics. Both routes collect their output in out_, which Handle empties first
 * and gives away at the end. state_ decides what is accepted: requests and notifications are
 * served between initialize and shutdown, while exit is obeyed at any time. Hover, Definition and
 * References share one path: position, index and line of text, then the word at that column looked
 * up in the index.
 */
#include "lsp/server.h"

#include <algorithm>

#include "common/text.h"
#include "encoder/encoder.h"
#include "lsp/uri.h"

namespace tevron::lsp {
namespace {

using Json = nlohmann::json;

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// The protocol's numbers for kinds of symbols and completions.
constexpr int kSymbolFunction = 12;
// The protocol has no kinds for assembler names, so labels are shown as functions and EQU names as
// constants.
constexpr int kSymbolConstant = 14;
constexpr int kCompletionFunction = 3;
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionConstant = 21;
constexpr int kIncrementalSync = 2;
constexpr int kError = 1;
constexpr int kWarning = 2;

// The statements of the language that are no instruction.
constexpr std::string_view kDirectives[] = {"CPU", "EQU", "ORG", "DB", "DW", "DD", "INCLUDE", "END"};

// The place a request asks about, once its URI has become a path. Line and column count from 0, as
// the protocol sends them.
struct Position {
  std::string path;
  std::size_t line = 0;
  std::size_t column = 0;
};

// Reads a line or column number. What it throws is a Json exception, so a request with -1, 2.5 or
// "3" is answered with Invalid params, and a notification is dropped.
std::size_t Count(const Json& value) {
  if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<long long>() >= 0)) {
    throw Json::type_error::create(302, "a position is a number from 0", &value);
  }
  return value.get<std::size_t>();
}

// Both ends lie on the same line and the end is exclusive: a name of 3 characters at column 4
// gives 4 to 7.
Json RangeOf(std::size_t line, std::size_t start, std::size_t end) {
  return {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}};
}

Json LocationOf(const Site& site) {
  return {{"uri", UriOfPath(site.path)}, {"range", RangeOf(site.line, site.column, site.column + site.length)}};
}

std::string PlaceText(const Site& site) {
  return FileNameOf(site.path) + ", linia " + std::to_string(site.line + 1);
}

// Builds the text by the kind of name. info.name is the name as the index holds it, while written
// is the word in the source, which may be longer.
std::string HoverText(const NameInfo& info, std::string_view written) {
  std::string text;
  switch (info.kind) {
    case NameKind::kLabel: text = info.name + ": etykieta, adres " + HexText(info.value, 4); break;
    case NameKind::kEqu:
      text = info.name + " EQU " + HexText(info.value) + " (" + std::to_string(info.value) + ")";
      if (info.definedAt) text += ", zdefiniowana: " + PlaceText(*info.definedAt);
      break;
    case NameKind::kChip:
      text = info.name + " = " + HexText(info.value);
      if (!info.note.empty()) text += ": " + info.note;
      if (info.definedAt) text += " (" + PlaceText(*info.definedAt) + ")";
      break;
  }
  // A word longer than the significant length still finds its name, so the reader is told which
  // shorter name it stands for.
  if (written.size() > kSymbolNameLength) {
    text += "\nNazwa liczy sie do 10 znakow: " + std::string(written) + " to " + info.name;
  }
  return text;
}

Json Item(std::string_view label, int kind, const std::string& detail = {}) {
  Json item = {{"label", label}, {"kind", kind}};
  // An empty detail is left out of the object rather than sent as an empty string.
  if (!detail.empty()) item["detail"] = detail;
  return item;
}

// The escape the library writes in a JSON string for a character; empty
// for one it keeps as it is, or writes as \u00XX.
std::string_view EscapeOf(char c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: return {};
  }
}

// A character that is escaped here as the library would: plain ASCII, and
// the control characters with an escape of their own.
bool EscapedHere(char c) {
  auto code = static_cast<unsigned char>(c);
  return (code >= 0x20 && code < 0x80) || !EscapeOf(c).empty();
}

// A text as a JSON string, as Send writes it. The messages are plain
// ASCII, escaped here: a dump by the library costs more than the rest of a
// diagnostic. Anything else (bytes past 127, which may be no UTF-8, and the
// rarer control characters) is left to the library.
void AppendString(std::string& body, const std::string& text) {
  // The whole text is tested before anything is appended, so body never holds a half-written
  // string when the library takes over.
  if (!std::all_of(text.begin(), text.end(), EscapedHere)) {
    // With the replace handler a byte sequence that is no UTF-8 becomes the replacement character;
    // the default handler would throw.
    body += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  body += '"';
  for (char c : text) {
    std::string_view escape = EscapeOf(c);
    if (escape.empty()) {
      body += c;
    } else {
      body += escape;
    }
  }
  body += '"';
}

// The keys stand in alphabetical order, as the library's own objects dump them: "character" comes
// before "line", and for the same reason "end" comes before "start" in a diagnostic's range.
void AppendPosition(std::string& body, std::size_t line, std::size_t character) {
  body += R"({"character":)";
  body += std::to_string(character);
  body += R"(,"line":)";
  body += std::to_string(line);
  body += '}';
}

// A diagnostic as the object {code, message, range, severity, source}.
void AppendDiagnostic(std::string& body, const Marker& diagnostic) {
  body += R"({"code":)";
  body += std::to_string(diagnostic.code);
  body += R"(,"message":)";
  AppendString(body, diagnostic.message);
  body += R"(,"range":{"end":)";
  AppendPosition(body, diagnostic.line, diagnostic.endColumn);
  body += R"(,"start":)";
  AppendPosition(body, diagnostic.line, diagnostic.startColumn);
  body += R"(},"severity":)";
  // Whatever is not an error goes out as a warning; the protocol's other severities are not used.
  body += std::to_string(diagnostic.severity == Severity::kError ? kError : kWarning);
  body += R"(,"source":"tevron"})";
}

// Compares without regard to ASCII case, so "mo" matches "MOV". An empty prefix matches
// everything, which is how Completion offers the full list when no word has been started. The size
// is tested first, as a shorter text cannot match.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && UpperAscii(text.substr(0, prefix.size())) == UpperAscii(prefix);
}

}  // namespace

std::vector<std::string> Server::Handle(std::string_view body) {
  // The previous call moved the vector out, which leaves its content unspecified; clearing makes
  // it surely empty.
  out_.clear();
  // With the last argument false, bad JSON gives a discarded value instead of an exception.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    RespondError(nullptr, kParseError, "Parse error");
    return std::move(out_);
  }
  // A missing id and an explicit null both become null here. What makes a message a request is
  // decided further down by contains, so a request whose id is null still gets its answer.
  Json id = message.is_object() && message.contains("id") ? message["id"] : Json();
  bool idValid = id.is_null() || id.is_string() || id.is_number_integer();
  // The object test must come first, because value throws on anything else. A batch, being an
  // array, therefore gets a single Invalid Request, and an id of a wrong type is answered with
  // null in its place.
  if (!message.is_object() || !idValid || message.value("jsonrpc", Json()) != "2.0") {
    RespondError(idValid ? id : Json(), kInvalidRequest, "Invalid Request");
    return std::move(out_);
  }
  auto method = message.find("method");
  if (method == message.end()) return std::move(out_);  // a response: the server sends no requests
  if (!method->is_string()) {
    // Without an id it would be a notification, and those get no answer even when malformed.
    if (message.contains("id")) RespondError(id, kInvalidRequest, "Invalid Request");
    return std::move(out_);
  }
  // Missing params become an empty object, so a handler that needs a member fails in at, inside
  // the try block of the function that called it.
  Json params = message.value("params", Json::object());
  if (message.contains("id")) {
    HandleRequest(id, method->get<std::string>(), params);
  } else {
    HandleNotification(method->get<std::string>(), params);
  }
  return std::move(out_);
}

void Server::HandleRequest(const Json& id, const std::string& method, const Json& params) {
  if (state_ == State::kStarting && method != "initialize") {
    RespondError(id, kServerNotInitialized, "Server not initialized");
    return;
  }
  // After shutdown no request is served, and a second initialize is refused while the server runs.
  if (state_ == State::kShutDown || state_ == State::kExited || (state_ == State::kRunning && method == "initialize")) {
    RespondError(id, kInvalidRequest, "Invalid Request");
    return;
  }
  try {
    Json result = Answer(method, params);
    // A discarded value marks an unknown method. Null cannot do that, since it is a proper result:
    // shutdown returns it, and so does a hover with nothing to show.
    if (result.is_discarded()) {
      RespondError(id, kMethodNotFound, "Method not found: " + method);
    } else {
      Respond(id, std::move(result));
    }
  } catch (const Json::exception&) {
    // Json::exception derives from std::exception, so it has to be caught first, or bad parameters
    // would be reported as an internal error.
    RespondError(id, kInvalidParams, "Invalid params");
  } catch (const std::exception&) {
    RespondError(id, kInternalError, "Internal error");
  }
}

Server::Json Server::Answer(const std::string& method, const Json& params) {
  if (method == "initialize") return Initialize();
  if (method == "shutdown") {
    state_ = State::kShutDown;
    // Kept apart from state_, which a later exit overwrites with kExited; ExitCode still has to
    // know that shutdown came before it.
    shutdownSeen_ = true;
    return nullptr;
  }
  if (method == "textDocument/hover") return Hover(params);
  if (method == "textDocument/definition") return Definition(params);
  if (method == "textDocument/references") return References(params);
  if (method == "textDocument/documentSymbol") return DocumentSymbols(params);
  if (method == "textDocument/completion") return Completion(params);
  return Json(Json::value_t::discarded);
}

// A notification is never answered: one that cannot be handled is dropped.
void Server::HandleNotification(const std::string& method, const Json& params) {
  // Tested before the state, so that a client can end the server even if it never initialized it.
  // The loop in main sees kExited once Handle returns.
  if (method == "exit") {
    state_ = State::kExited;
    return;
  }
  // Covers both ends of the lifecycle: nothing is opened or changed before initialize or after
  // shutdown.
  if (state_ != State::kRunning) return;
  try {
    if (method == "textDocument/didOpen") {
      const Json& document = params.at("textDocument");
      std::string uri = document.at("uri").get<std::string>();
      if (workspace_.Open(uri, document.at("text").get<std::string>())) Publish(uri);
    } else if (method == "textDocument/didChange") {
      std::string uri = params.at("textDocument").at("uri").get<std::string>();
      if (ApplyChanges(uri, params.at("contentChanges"))) Publish(uri);
    } else if (method == "textDocument/didSave") {
      // A save brings no text, as Initialize asks for none, so only the diagnostics are refreshed.
      Publish(params.at("textDocument").at("uri").get<std::string>());
    } else if (method == "textDocument/didClose") {
      std::string uri = params.at("textDocument").at("uri").get<std::string>();
      // The close comes before Publish, so that the refresh sees the workspace as the notification
      // leaves it.
      workspace_.Close(uri);
      Publish(uri);
    }
  } catch (const Json::exception&) {
    // Dropped, as a notification with bad parameters is.
  }
}

// Each change replaces a range, or the whole text where it has none, in
// the order given. A change that does not fit the text drops the rest.
bool Server::ApplyChanges(const std::string& uri, const Json& changes) {
  // False keeps the caller from publishing. An empty array ends the same way, because applied is
  // never set.
  if (!changes.is_array()) return false;
  bool applied = false;
  for (const Json& change : changes) {
    std::string text = change.at("text").get<std::string>();
    if (!change.contains("range")) {
      applied = workspace_.Change(uri, std::move(text));
    } else {
      // Operator [] on a const object needs the key to exist, which the contains test ensures. The
      // positions refer to the text as the changes before this one left it: after "AB" is inserted
      // at 0:0, a following 0:2 means just behind the B.
      const Json& start = change["range"].at("start");
      const Json& end = change["range"].at("end");
      applied = workspace_.Edit(uri, Count(start.at("line")), Count(start.at("character")), Count(end.at("line")),
                                Count(end.at("character")), text);
    }
    if (!applied) break;
  }
  return applied;
}

// The diagnostics are written straight into the message, as a dump of the
// same JSON object would write them (keys in order, no blanks): building
// and walking that object cost a change at the limits more than any other
// step but the check itself. The texts are escaped by the library.
void Server::Publish(const std::string& touched) {
  // One message goes out for each URI the refresh gives. An empty list is sent too, as [], which
  // clears the markers the client still shows for that document.
  for (const auto& [uri, list] : workspace_.Refresh(touched)) {
    std::string body = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)";
    for (const Marker& diagnostic : list) {
      // The opening text ends in '[' and each diagnostic in '}', so the comma is written before
      // every diagnostic but the first.
      if (body.back() == '}') body += ',';
      AppendDiagnostic(body, diagnostic);
    }
    body += R"(],"uri":)";
    AppendString(body, uri);
    body += "}}";
    out_.push_back(std::move(body));
  }
}

Server::Json Server::Initialize() {
  // This is the only way into kRunning. HandleRequest lets initialize through only in kStarting,
  // so it happens once.
  state_ = State::kRunning;
  // The library makes an object of a braced list only if each element is a pair that begins with a
  // string; one element of another shape would turn the whole list into an array. A capability
  // announced here needs its branch in Answer or HandleNotification, and the incremental sync
  // relies on ApplyChanges handling ranges.
  return {{"capabilities",
           {{"textDocumentSync", {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", false}}}}},
            {"hoverProvider", true},
            {"definitionProvider", true},
            {"referencesProvider", true},
            {"documentSymbolProvider", true},
            {"completionProvider", {{"resolveProvider", false}}}}},
          {"serverInfo", {{"name", "tevron-lsp"}, {"version", TEVRON_VERSION}}}};
}

namespace {

// Reads the position before looking at the path, so that malformed parameters are an error even
// when the URI has no path. A URI without one gives nullopt, which callers answer with an empty
// result.
std::optional<Position> PositionOf(const Json& params, Workspace& workspace) {
  std::optional<std::string> path = workspace.PathOf(params.at("textDocument").at("uri").get<std::string>());
  const Json& position = params.at("position");
  std::size_t line = Count(position.at("line"));
  std::size_t column = Count(position.at("character"));
  if (!path) return std::nullopt;
  return Position{*path, line, column};
}

}  // namespace

Server::Json Server::Hover(const Json& params) {
  std::optional<Position> at = PositionOf(params, workspace_);
  const SymbolIndex* index = at ? workspace_.IndexFor(at->path) : nullptr;
  std::optional<std::string> line = at ? workspace_.LineOf(at->path, at->line) : std::nullopt;
  // Null tells the client there is nothing to show; it is a result and not an error.
  if (index == nullptr || !line) return nullptr;
  // A file name in the source is tried before the word lookup, so it is not mistaken for a symbol
  // of the same spelling.
  if (const FileLink* link = index->FileLinkAt(at->path, at->line, at->column)) {
    std::string text = link->target.empty() ? "Nie znaleziono zbioru" : "Zbior: " + link->target;
    return {{"contents", {{"kind", "plaintext"}, {"value", text}}}};
  }
  std::size_t start = 0;
  // WordAt also sets start, the column where the word begins; the range below needs it, since the
  // cursor may stand anywhere in the word.
  std::string_view word = WordAt(*line, at->column, start);
  const NameInfo* info = word.empty() ? nullptr : index->Find(word);
  if (info == nullptr) return nullptr;
  return {{"contents", {{"kind", "plaintext"}, {"value", HoverText(*info, word)}}},
          {"range", RangeOf(at->line, start, start + word.size())}};
}

Server::Json Server::Definition(const Json& params) {
  std::optional<Position> at = PositionOf(params, workspace_);
  const SymbolIndex* index = at ? workspace_.IndexFor(at->path) : nullptr;
  std::optional<std::string> line = at ? workspace_.LineOf(at->path, at->line) : std::nullopt;
  if (index == nullptr || !line) return nullptr;
  if (const FileLink* link = index->FileLinkAt(at->path, at->line, at->column)) {
    // The link is known but its file was not found: Hover says so, while here there is nowhere to
    // go.
    if (link->target.empty()) return nullptr;
    // An included file has no particular spot to show, so the target is an empty range at its very
    // beginning.
    return {{"uri", UriOfPath(link->target)}, {"range", RangeOf(0, 0, 0)}};
  }
  std::size_t start = 0;
  std::string_view word = WordAt(*line, at->column, start);
  const NameInfo* info = word.empty() ? nullptr : index->Find(word);
  // A name may be known without a recorded place of definition, and then there is no location to
  // give.
  if (info == nullptr || !info->definedAt) return nullptr;
  return LocationOf(*info->definedAt);
}

Server::Json Server::References(const Json& params) {
  std::optional<Position> at = PositionOf(params, workspace_);
  const SymbolIndex* index = at ? workspace_.IndexFor(at->path) : nullptr;
  std::optional<std::string> line = at ? workspace_.LineOf(at->path, at->line) : std::nullopt;
  // Unlike Hover and Definition, this answers with an empty array when nothing is found, so the
  // result is a list in each case.
  if (index == nullptr || !line) return Json::array();
  std::size_t start = 0;
  std::string_view word = WordAt(*line, at->column, start);
  const NameInfo* info = word.empty() ? nullptr : index->Find(word);
  Json locations = Json::array();
  if (info == nullptr) return locations;
  // Without a context only the uses are listed. A context that is no object makes value throw,
  // which ends as Invalid params.
  bool withDeclaration = params.contains("context") && params["context"].value("includeDeclaration", false);
  if (withDeclaration && info->definedAt) locations.push_back(LocationOf(*info->definedAt));
  for (const Site& use : info->uses) locations.push_back(LocationOf(use));
  return locations;
}

Server::Json Server::DocumentSymbols(const Json& params) {
  std::optional<std::string> path = workspace_.PathOf(params.at("textDocument").at("uri").get<std::string>());
  const SymbolIndex* index = path ? workspace_.IndexFor(*path) : nullptr;
  Json symbols = Json::array();
  if (index == nullptr) return symbols;
  // Holds pointers into the index's own names to sort them without copying, so the index must not
  // change until the symbols are built.
  std::vector<const NameInfo*> defined;
  for (const auto& [key, info] : index->Names()) {
    // Leaves out the chip's names and those defined in another file. definedAt is tested before it
    // is read, and the sort below relies on each entry having one.
    if (info.kind != NameKind::kChip && info.definedAt && info.definedAt->path == *path) defined.push_back(&info);
  }
  std::sort(defined.begin(), defined.end(),
            [](const NameInfo* a, const NameInfo* b) { return a->definedAt->line < b->definedAt->line; });
  for (const NameInfo* info : defined) {
    const Site& site = *info->definedAt;
    Json range = RangeOf(site.line, site.column, site.column + site.length);
    // The protocol wants selectionRange to lie within range; here both cover just the name, so one
    // value serves for both.
    symbols.push_back({{"name", info->name},
                       {"detail", HexText(info->value)},
                       {"kind", info->kind == NameKind::kLabel ? kSymbolFunction : kSymbolConstant},
                       {"range", range},
                       {"selectionRange", range}});
  }
  return symbols;
}

// Mnemonics and directives, and the names the main source knows: its
// chip's, its labels and its EQUs. Only those that begin with the word
// being typed, so that a list of thousands of names is not sent each time.
Server::Json Server::Completion(const Json& params) {
  std::optional<Position> at = PositionOf(params, workspace_);
  std::optional<std::string> line = at ? workspace_.LineOf(at->path, at->line) : std::nullopt;
  std::size_t start = 0;
  std::string prefix;
  // The line is cut at the cursor, so only what stands left of it counts: with the cursor at
  // column 2 of "MOVX" the prefix is "MO". A column past the end is taken as the end of the line.
  if (line) prefix = std::string(WordAt(std::string_view(*line).substr(0, std::min(at->column, line->size())),
                                        std::min(at->column, line->size()), start));
  Json items = Json::array();
  for (std::string_view mnemonic : MnemonicNames()) {
    if (BeginsWith(mnemonic, prefix)) items.push_back(Item(mnemonic, kCompletionKeyword));
  }
  for (std::string_view directive : kDirectives) {
    if (BeginsWith(directive, prefix)) items.push_back(Item(directive, kCompletionKeyword));
  }
  // Looked up only now because mnemonics and directives need no index: they are offered even where
  // the document has none.
  const SymbolIndex* index = at ? workspace_.IndexFor(at->path) : nullptr;
  if (index != nullptr) {
    for (const auto& [key, info] : index->Names()) {
      if (!BeginsWith(info.name, prefix)) continue;
      // EQU names and the chip's names share the constant kind; only labels differ.
      int kind = info.kind == NameKind::kLabel ? kCompletionFunction : kCompletionConstant;
      items.push_back(Item(info.name, kind, HexText(info.value) + (info.note.empty() ? "" : " " + info.note)));
    }
  }
  return {{"isIncomplete", false}, {"items", items}};
}

void Server::Send(const Json& message) {
  // The texts are the sources' own bytes: any that are no UTF-8 are replaced
  // rather than failing the message.
  out_.push_back(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The result is moved into the message, as a completion or reference list can be large. A null
// result is still written, since a response needs a result member.
void Server::Respond(const Json& id, Json result) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

// The id is null where the message was unreadable or its id had a wrong type, so the client cannot
// match such an error to a request.
void Server::RespondError(const Json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace tevron::lsp
