// The server's answers to what a client may send, and the diagnostics and
// places that Neovim's test does not reach: included files, the definition
// file, the lifecycle and bad messages. The disk is an in-memory host.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/memory_host.h"

namespace tevron::lsp {
namespace {

using Json = nlohmann::json;

// The tests rely on the line positions here: P1_0 stands on the fourth line, which is index 3 in a
// protocol range and "linia 4" in a hover. The text after the semicolon shows up in hovers too. A
// line put in above it would shift both numbers.
constexpr const char* kDefinitions = "chip\r\n*\r\nP1 EQU 90H ; sfr\r\nP1_0 EQU 90H ; bit P1.0\r\nACC EQU 0E0H ; sfr\r\n";

// Each test gets a fresh server over its own in-memory disk, with CHIP.DEF in the definition
// folder. The helpers build JSON-RPC messages, hand them to the server and parse what it returns,
// so a test sees just the messages its own call caused.
class ServerTest : public testing::Test {
 protected:
  ServerTest() {
    disk.definitionFolders = {"/defs"};
    disk.files["/defs/CHIP.DEF"] = kDefinitions;
  }

  std::vector<Json> Send(const Json& message) { return SendText(message.dump()); }
  // Takes the raw body, so that a test can also send text that is not JSON. A reply that does not
  // parse throws and fails the test.
  std::vector<Json> SendText(const std::string& body) {
    std::vector<Json> replies;
    for (const std::string& reply : server.Handle(body)) replies.push_back(Json::parse(reply));
    return replies;
  }
  // Sends a message with a new id and expects exactly one message back. When none comes, the
  // failure is recorded and a null value is returned, so that replies[0] is not read from an empty
  // vector.
  Json Request(const std::string& method, const Json& params) {
    std::vector<Json> replies = Send({{"jsonrpc", "2.0"}, {"id", ++id}, {"method", method}, {"params", params}});
    EXPECT_EQ(replies.size(), 1u);
    return replies.empty() ? Json() : replies[0];
  }
  // A message without an id gets no response, so what this returns are messages the server sends
  // of its own accord, such as published diagnostics.
  std::vector<Json> Notify(const std::string& method, const Json& params) {
    return Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  void Initialize() {
    Request("initialize", {{"capabilities", Json::object()}});
    Notify("initialized", Json::object());
  }
  // The diagnostics published on opening the file, by URI.
  std::map<std::string, Json> Open(const std::string& path, const std::string& text) {
    std::map<std::string, Json> published;
    for (const Json& message :
         Notify("textDocument/didOpen",
                {{"textDocument", {{"uri", "file://" + path}, {"languageId", "tevron"}, {"version", 1}, {"text", text}}}})) {
      // If one URI is published more than once, the later diagnostics replace the earlier ones, as
      // they do in a client.
      published[message["params"]["uri"]] = message["params"]["diagnostics"];
    }
    return published;
  }
  // Line and character count from zero. The context is there for the references request, where it
  // asks for the declaration to be among the results; the other requests are sent with it as well,
  // so that one helper serves them all.
  Json At(const std::string& method, const std::string& path, int line, int character) {
    return Request(method, {{"textDocument", {{"uri", "file://" + path}}},
                            {"position", {{"line", line}, {"character", character}}},
                            {"context", {{"includeDeclaration", true}}}});
  }

  // Declared before the server because members are constructed in this order and the server is
  // built from it. Tests go on changing its files afterwards and expect the server to see them.
  MemoryHost disk;
  Server server{disk};
  int id = 0;
};

// Zero stands for a reply without an error, so a comparison with a protocol code also fails when
// the request was accepted.
int ErrorCodeOf(const Json& reply) { return reply.contains("error") ? reply["error"]["code"].get<int>() : 0; }

TEST_F(ServerTest, RequestsBeforeInitializeAreRefusedAndNotificationsDropped) {
  EXPECT_EQ(ErrorCodeOf(Request("textDocument/hover", Json::object())), -32002);
  // A notification has no id to answer, so one that comes too early can only be dropped: no error
  // and no diagnostics.
  EXPECT_TRUE(Open("/w/a.asm", "CPU CHIP.DEF\n X\n END\n").empty());
  Initialize();
  EXPECT_EQ(ErrorCodeOf(Request("initialize", Json::object())), -32600) << "initialize only once";
}

TEST_F(ServerTest, BadMessagesGetTheProtocolsErrors) {
  Initialize();
  struct Case {
    std::string body;
    int code;
  };
  // The codes follow the stage at which a message fails: -32700 for text that is no JSON, -32600
  // for JSON that is no valid request, -32601 for an unknown method and -32602 for bad parameters.
  // The refused shutdown messages must not take effect, since the later cases expect a server that
  // still looks at methods and parameters.
  for (const Case& c : std::vector<Case>{
           {"{not json", -32700},
           {"[1,2]", -32600},
           {R"({"jsonrpc":"2.0","id":{"x":1},"method":"shutdown"})", -32600},
           {R"({"jsonrpc":"1.0","id":1,"method":"shutdown"})", -32600},
           {R"({"jsonrpc":"2.0","id":1,"method":7})", -32600},
           {R"({"jsonrpc":"2.0","id":1,"method":"no/such"})", -32601},
           {R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"position":1}})", -32602},
           {R"({"jsonrpc":"2.0","id":1,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///a"},"position":{"line":-1,"character":0}}})",
            -32602},
       }) {
    std::vector<Json> replies = SendText(c.body);
    ASSERT_EQ(replies.size(), 1u) << c.body;
    EXPECT_EQ(ErrorCodeOf(replies[0]), c.code) << c.body;
  }
  EXPECT_TRUE(SendText(R"({"jsonrpc":"2.0","method":"no/such"})").empty()) << "an unknown notification";
  EXPECT_TRUE(SendText(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{}})").empty());
  EXPECT_TRUE(SendText(R"({"jsonrpc":"2.0","id":5,"result":null})").empty()) << "a response";
}

TEST_F(ServerTest, ShutdownThenExitEndsWithZeroAndExitAloneWithOne) {
  Initialize();
  EXPECT_TRUE(Request("shutdown", nullptr)["result"].is_null());
  // After shutdown the server still answers, but refuses further requests as invalid until exit
  // comes.
  EXPECT_EQ(ErrorCodeOf(Request("textDocument/hover", Json::object())), -32600);
  Notify("exit", nullptr);
  EXPECT_TRUE(server.ExitRequested());
  EXPECT_EQ(server.ExitCode(), 0);

  // A second server is needed because the first has already seen shutdown, which is what makes the
  // exit code 0. This one gets exit without even an initialize.
  Server other{disk};
  other.Handle(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(other.ExitRequested());
  EXPECT_EQ(other.ExitCode(), 1);
}

TEST_F(ServerTest, AnErrorInAnIncludedFileStandsThereAndAtTheIncludeLine) {
  Initialize();
  disk.files["/w/part.inc"] = "  NOP\n  LJMP NOWHERE\n";
  // The include is the third line, so the main source reports index 2, while the error itself is
  // on the second line of part.inc, index 1. The bare name part.inc is found beside the main
  // source in /w.
  std::map<std::string, Json> published = Open("/w/main.asm", "CPU CHIP.DEF\n  NOP\nINCLUDE part.inc\n  END\n");
  ASSERT_EQ(published.count("file:///w/part.inc"), 1u);
  EXPECT_EQ(published["file:///w/part.inc"][0]["range"]["start"]["line"], 1);
  EXPECT_EQ(published["file:///w/part.inc"][0]["message"], "Niezdefiniowana etykieta\nnieznana nazwa: NOWHERE");
  EXPECT_EQ(published["file:///w/main.asm"][0]["range"]["start"]["line"], 2);
  EXPECT_EQ(published["file:///w/main.asm"][0]["code"], 18);
}

TEST_F(ServerTest, AnOpenIncludedFileIsCheckedThroughItsMainSource) {
  Initialize();
  // The main source is opened first, so that the server knows which source includes part.inc. That
  // file is not put on the disk at all, so its text can come only from the buffer opened next.
  Open("/w/main.asm", "CPU CHIP.DEF\nINCLUDE part.inc\n  END\n");
  // Without a CPU line of its own it is no main source: its own run would
  // stop at error 4. Its text is the open buffer's, not the disk's.
  std::map<std::string, Json> published = Open("/w/part.inc", "HERE: SJMP THERE\n");
  EXPECT_EQ(published["file:///w/part.inc"][0]["code"], 18);
  EXPECT_EQ(published["file:///w/main.asm"][0]["range"]["start"]["line"], 1);
  // Fixed in the buffer: both are cleared.
  std::map<std::string, Json> cleared;
  for (const Json& m : Notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///w/part.inc"}, {"version", 2}}},
                                                        {"contentChanges", {{{"text", "HERE: SJMP HERE\n"}}}}})) {
    cleared[m["params"]["uri"]] = m["params"]["diagnostics"];
  }
  // A client keeps old diagnostics until an empty list is published for the same URI. Comparing
  // with an empty array also catches a missing publication, which would leave null in the map.
  EXPECT_EQ(cleared["file:///w/part.inc"], Json::array());
  EXPECT_EQ(cleared["file:///w/main.asm"], Json::array());
  // Column 12 lies inside the operand HERE, which starts at column 11, so the jump's target is
  // looked up and leads to the label on the same line.
  EXPECT_EQ(At("textDocument/definition", "/w/part.inc", 0, 12)["result"]["range"]["start"]["line"], 0);
}

TEST_F(ServerTest, ErrorsOfTheStartUpStandAtTheCpuLine) {
  Initialize();
  struct Case {
    std::string definitions;
    int code;
    int definitionLine;  // -1: no diagnostic on the definition file
  };
  // In order: no definition file, one with nothing after its two heading lines, P1 defined twice,
  // and a value that is no number. The last two also get a diagnostic in the definition file, at
  // index 3 for the second P1 and index 2 for ZZ.
  for (const Case& c : std::vector<Case>{{"", 6, -1},
                                         {"chip\n*\n", 7, -1},
                                         {"chip\n*\nP1 EQU 90H\nP1 EQU 91H\n", 9, 3},
                                         {"chip\n*\nP1 EQU ZZ\n", 8, 2}}) {
    // Empty text stands for a file that does not exist, not for one without content.
    if (c.definitions.empty()) {
      disk.files.erase("/w/X.DEF");
    } else {
      disk.files["/w/X.DEF"] = c.definitions;
    }
    // The comment line on top moves the CPU line to index 1, so a diagnostic placed at the start
    // of the file by default would not pass.
    std::map<std::string, Json> published = Open("/w/s" + std::to_string(c.code) + ".asm", "; top\nCPU X.DEF\n END\n");
    Json own = published["file:///w/s" + std::to_string(c.code) + ".asm"];
    ASSERT_FALSE(own.empty()) << c.code;
    EXPECT_EQ(own[0]["code"], c.code);
    EXPECT_EQ(own[0]["range"]["start"]["line"], 1) << c.code;
    if (c.definitionLine >= 0) {
      EXPECT_EQ(published["file:///w/X.DEF"][0]["range"]["start"]["line"], c.definitionLine) << c.code;
    }
    // Closing the source leaves the next case with only its own document open when X.DEF changes.
    Notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///w/s" + std::to_string(c.code) + ".asm"}}}});
  }
}

TEST_F(ServerTest, AMissingEndStandsAtTheLastLine) {
  Initialize();
  std::map<std::string, Json> published = Open("/w/a.asm", "CPU CHIP.DEF\n  NOP\n  NOP\n");
  // The text ends with a line break, yet the error belongs to the second NOP at index 2 and not to
  // the empty line after it.
  EXPECT_EQ(published["file:///w/a.asm"][0]["code"], 13);
  EXPECT_EQ(published["file:///w/a.asm"][0]["range"]["start"]["line"], 2);
}

TEST_F(ServerTest, HoverDefinitionAndReferencesOfEachKindOfName) {
  Initialize();
  disk.files["/w/part.inc"] = "  NOP\n";
  Open("/w/a.asm",
       "CPU CHIP.DEF\nCOUNT EQU 12\nSTART: MOV A,#COUNT\n  SETB P1_0\n  SJMP START\nINCLUDE part.inc\n  END\n");
  // Column 15 is inside COUNT, which starts at 14. The hover gives the value 12 in hexadecimal and
  // decimal and counts lines from one, so index 1 becomes "linia 2".
  EXPECT_EQ(At("textDocument/hover", "/w/a.asm", 2, 15)["result"]["contents"]["value"],
            "COUNT EQU 0CH (12), zdefiniowana: a.asm, linia 2");
  EXPECT_EQ(At("textDocument/hover", "/w/a.asm", 4, 8)["result"]["contents"]["value"], "START: etykieta, adres 0000H");
  EXPECT_EQ(At("textDocument/hover", "/w/a.asm", 3, 8)["result"]["contents"]["value"],
            "P1_0 = 90H: bit P1.0 (CHIP.DEF, linia 4)");
  Json intoDefinitions = At("textDocument/definition", "/w/a.asm", 3, 8)["result"];
  EXPECT_EQ(intoDefinitions["uri"], "file:///defs/CHIP.DEF");
  EXPECT_EQ(intoDefinitions["range"]["start"]["line"], 3);
  // The file names after INCLUDE and CPU work as names too: going to their definition opens the
  // file itself.
  EXPECT_EQ(At("textDocument/definition", "/w/a.asm", 5, 10)["result"]["uri"], "file:///w/part.inc");
  EXPECT_EQ(At("textDocument/definition", "/w/a.asm", 0, 6)["result"]["uri"], "file:///defs/CHIP.DEF");
  EXPECT_EQ(At("textDocument/references", "/w/a.asm", 2, 1)["result"].size(), 2u) << "START: its line and the jump";
  EXPECT_TRUE(At("textDocument/hover", "/w/a.asm", 2, 9)["result"].is_null()) << "A is no name";
  // Only the names the source itself defines are listed; P1, P1_0 and ACC from CHIP.DEF are not.
  Json symbols = Request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///w/a.asm"}}}})["result"];
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]["name"], "COUNT");
  EXPECT_EQ(symbols[1]["name"], "START");
}

// `: EQU 5` declares a name of no characters, and `MOV A,#` (an empty
// operand) uses it: a name that stands at no column must not be looked for
// again and again at the same one.
TEST_F(ServerTest, NamesOfNoCharactersAreAnsweredWithoutHanging) {
  Initialize();
  // The first text has an EQU without a name and the second a label without one.
  for (const char* text : {"CPU CHIP.DEF\n: EQU 5\n  MOV A,#\n  END\n", "CPU CHIP.DEF\n: NOP\n  SJMP \n  END\n"}) {
    Open("/w/a.asm", text);
    Json symbols = Request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///w/a.asm"}}}})["result"];
    EXPECT_TRUE(symbols.is_array()) << text;
    // Column 9 is just after the # in the first text and past the end of the line in the second,
    // so a position beyond the text has to be answered with a list as well.
    EXPECT_TRUE(At("textDocument/references", "/w/a.asm", 2, 9)["result"].is_array()) << text;
  }
}

TEST_F(ServerTest, WarningsAreShownWithoutSlashWAndNeverAsErrors) {
  Initialize();
  // Names count by their first ten characters, so BLINK_LOOP_1 and BLINK_LOOP_2 are both
  // BLINK_LOOP. The jump therefore finds the label and the run gives warnings, severity 2 in the
  // protocol, instead of an undefined name.
  std::map<std::string, Json> published = Open("/w/a.asm", "CPU CHIP.DEF\nBLINK_LOOP_1: NOP\n  SJMP BLINK_LOOP_2\n  END\n");
  Json diagnostics = published["file:///w/a.asm"];
  ASSERT_FALSE(diagnostics.empty());
  for (const Json& diagnostic : diagnostics) EXPECT_EQ(diagnostic["severity"], 2) << diagnostic.dump();
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 1) << "the longer name, where it is defined";
}

TEST_F(ServerTest, ANameLongerThanTenCharactersShowsTheNameItIs) {
  Initialize();
  Open("/w/a.asm", "CPU CHIP.DEF\nBLINK_LOOP_1: NOP\n  SJMP BLINK_LOOP_2\n  END\n");
  // The "to" in the expected text is Polish for "is": the hover tells which name the longer
  // spelling stands for.
  std::string hover = At("textDocument/hover", "/w/a.asm", 2, 9)["result"]["contents"]["value"];
  EXPECT_NE(hover.find("BLINK_LOOP_2 to BLINK_LOOP"), std::string::npos) << hover;
  EXPECT_EQ(At("textDocument/definition", "/w/a.asm", 2, 9)["result"]["range"]["start"]["line"], 1);
}

TEST_F(ServerTest, IncrementalEditsChangeTheTextTheRunReads) {
  Initialize();
  struct Case {
    const char* what;
    std::string before;
    Json range;  // null: the whole text
    std::string text;
    int code;  // the error the run then reports, 0 for none
  };
  // The end of a range is exclusive, so 1,8 to 1,9 covers one character: the operand L in "L: SJMP
  // L". Replacing it with M leaves a jump to an undefined name, error 18.
  auto range = [](int l1, int c1, int l2, int c2) {
    return Json{{"start", {{"line", l1}, {"character", c1}}}, {"end", {{"line", l2}, {"character", c2}}}};
  };
  const std::string good = "CPU CHIP.DEF\nL: SJMP L\n END\n";
  int n = 0;
  // In the UTF-16 case the semicolon is unit 0, the blank 1, the pair 2 and 3, and the x 4, so the
  // range 4 to 5 takes away just the x.
  for (const Case& c : std::vector<Case>{
           {"a name changed in the middle of a line", good, range(1, 8, 1, 9), "M", 18},
           {"lines joined across CR LF: END is no line of its own", "CPU CHIP.DEF\r\nL: SJMP L\r\n END\r\n",
            range(1, 9, 2, 0), " ", 13},
           {"the END line taken away", good, range(2, 0, 3, 0), "", 13},
           {"lines ended by a lone CR", "CPU CHIP.DEF\rL: SJMP L\r END\r", range(1, 8, 1, 9), "M", 18},
           {"a character after a UTF-16 pair counts as two units", "CPU CHIP.DEF\n; \xF0\x9F\x98\x80x\nL: SJMP L\n END\n",
            range(1, 4, 1, 5), "", 0},
           {"the whole text", good, nullptr, "CPU CHIP.DEF\n NOP\n", 13},
       }) {
    // Each case has a document of its own, because those before it stay open.
    std::string uri = "file:///w/e" + std::to_string(++n) + ".asm";
    Open("/w/e" + std::to_string(n) + ".asm", c.before);
    Json change = {{"text", c.text}};
    // A change without a range member replaces the whole text, so the member is left out and not
    // sent as null.
    if (!c.range.is_null()) change["range"] = c.range;
    std::vector<Json> published =
        Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 2}}}, {"contentChanges", {change}}});
    ASSERT_FALSE(published.empty()) << c.what;
    Json diagnostics = published.back()["params"]["diagnostics"];
    EXPECT_EQ(diagnostics.empty() ? 0 : diagnostics[0]["code"].get<int>(), c.code) << c.what << diagnostics.dump();
  }
  EXPECT_TRUE(Notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///w/e1.asm"}, {"version", 3}}},
                                                {"contentChanges", {{{"range", range(40, 0, 41, 0)}, {"text", "x"}}}}})
                  .empty())
      << "a range past the text is dropped";
}

TEST_F(ServerTest, CompletionOffersWhatBeginsWithTheWordTyped) {
  Initialize();
  Open("/w/a.asm", "CPU CHIP.DEF\nPLACE: NOP\n  SETB P\n  END\n");
  std::vector<std::string> labels;
  // The reply needs a name of its own: a loop directly over a part of the returned temporary could
  // outlive the value it refers to.
  Json reply = At("textDocument/completion", "/w/a.asm", 2, 8);
  for (const Json& item : reply["result"]["items"]) {
    labels.push_back(item["label"]);
  }
  // These come from three sources: P1 and P1_0 from the definition file, PLACE from the source,
  // and PUSH and POP from the instruction set. ACC is in the definition file as well, but does not
  // begin with P.
  for (const char* wanted : {"P1", "P1_0", "PLACE", "PUSH", "POP"}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), wanted), labels.end()) << wanted;
  }
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "ACC"), labels.end());
}

}  // namespace
}  // namespace tevron::lsp
