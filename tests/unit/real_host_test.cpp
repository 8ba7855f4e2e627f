// The real host on a folder of its own: what lies at an output's name before
// the output is made, a file-size limit and the signals that end the program
// (these two in a child process, whose signal settings they change).
#include "driver/real_host.h"
#include "file_contents.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace tevron {
namespace {

namespace fs = std::filesystem;

class RealHostTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tevron-real-host-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    Put("KEEP.TXT", "precious\n");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  void Put(const std::string& name, const std::string& contents) const {
    std::ofstream(Path(name), std::ios::binary) << contents;
  }
  std::string Contents(const std::string& name) const { return FileContents(Path(name)); }
  // Makes the output and writes `text` to it; false when it is refused.
  bool WriteOutput(const std::string& name, const std::string& text) {
    std::unique_ptr<OutputStream> output = host_.CreateFile(Path(name));
    bool written = output && output->Write(text) && output->Close();
    KeepCreatedFiles();  // so that every case finds room in the list of files to remove on a signal
    return written;
  }

  // Runs `body` in a child process; gives its wait status.
  static int InChild(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) {
      rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }

  std::string folder_;
  char programName_[7] = "tevron";
  char* argv_[2] = {programName_, nullptr};
  RealHost host_{1, argv_};
};

bool IsFileOfItsOwn(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

TEST_F(RealHostTest, AnOutputReplacesALinkAndWritesOverAFileOfItsOwn) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> prepare;
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) {}},
      {"a file of its own", [this](const std::string&) { Put("OUT.HEX", "stale contents, longer than the new\n"); }},
      {"a hard link", [this](const std::string& path) { fs::create_hard_link(Path("KEEP.TXT"), path); }},
      {"a symbolic link", [](const std::string& path) { fs::create_symlink("KEEP.TXT", path); }},
      {"a symbolic link to nowhere", [](const std::string& path) { fs::create_symlink("nowhere/at/all", path); }},
  };
  for (const Case& c : cases) {
    std::string path = Path("OUT.HEX");
    c.prepare(path);
    EXPECT_TRUE(WriteOutput("OUT.HEX", "new\n")) << c.what;
    EXPECT_TRUE(IsFileOfItsOwn(path)) << c.what;
    EXPECT_EQ(Contents("OUT.HEX"), "new\n") << c.what;
    EXPECT_EQ(Contents("KEEP.TXT"), "precious\n") << c.what;
    fs::remove(path);
  }
}

TEST_F(RealHostTest, ANameHoldingNoFileOfItsOwnIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(const std::string&)> prepare;
    fs::file_type left;  // what the name still holds
  };
  int reader = -1;
  int socketFd = -1;
  const Case cases[] = {
      {"a FIFO without a reader", "OUT.HEX", [](const std::string& path) { ::mkfifo(path.c_str(), 0666); },
       fs::file_type::fifo},
      {"a FIFO with a reader", "OUT.HEX",
       [&reader](const std::string& path) {
         ::mkfifo(path.c_str(), 0666);
         reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
       },
       fs::file_type::fifo},
      {"a socket", "OUT.HEX",
       [&socketFd](const std::string& path) {
         socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
       },
       fs::file_type::socket},
      {"a folder", "OUT.HEX", [](const std::string& path) { fs::create_directory(path); },
       fs::file_type::directory},
      // Names whose status cannot be read: lstat fails with ENOTDIR, ELOOP.
      {"a name below a file", "KEEP.TXT/OUT.HEX", [](const std::string&) {}, fs::file_type::not_found},
      {"a name below a link loop", "LOOP/OUT.HEX",
       [this](const std::string&) { fs::create_symlink("LOOP", Path("LOOP")); }, fs::file_type::none},
  };
  for (const Case& c : cases) {
    std::string path = Path(c.name);
    c.prepare(path);
    EXPECT_FALSE(WriteOutput(c.name, "new\n")) << c.what;
    std::error_code error;
    EXPECT_EQ(fs::symlink_status(path, error).type(), c.left) << c.what;
    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0) << c.what << ": something was written into it";
      ::close(reader);
      reader = -1;
    }
    if (socketFd >= 0) ::close(socketFd);
    socketFd = -1;
    fs::remove_all(path, error);
    fs::remove(Path("LOOP"), error);
  }
  EXPECT_EQ(Contents("KEEP.TXT"), "precious\n");
}

TEST_F(RealHostTest, AFileSizeLimitFailsTheWriteAndLeavesTheProgramRunning) {
  int status = InChild([this] {
    PrepareProcessSignals();
    rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::unique_ptr<OutputStream> output = host_.CreateFile(Path("BIG.LST"));
    return output && !output->Write(std::string(4096, 'x')) ? 0 : 2;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit did not fail";
}

// A signal that ends the program removes the outputs made so far, and the
// program still ends by that signal; a signal its starter ignored stays
// ignored, and the outputs of a run that succeeded are kept.
TEST_F(RealHostTest, AnEndingSignalRemovesTheOutputsMadeSoFar) {
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU,
                           SIGABRT, SIGRTMIN + 1}) {
    int status = InChild([this, signalNumber] {
      PrepareProcessSignals();
      std::unique_ptr<OutputStream> output = host_.CreateFile(Path("OUT.HEX"));
      std::raise(signalNumber);
      return 0;
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << strsignal(signalNumber);
    EXPECT_FALSE(fs::exists(Path("OUT.HEX"))) << strsignal(signalNumber);
  }
  int ignored = InChild([this] {
    std::signal(SIGHUP, SIG_IGN);
    PrepareProcessSignals();
    std::unique_ptr<OutputStream> output = host_.CreateFile(Path("IGNORED.HEX"));
    std::raise(SIGHUP);
    return 0;
  });
  EXPECT_TRUE(WIFEXITED(ignored) && WEXITSTATUS(ignored) == 0);
  EXPECT_TRUE(fs::exists(Path("IGNORED.HEX")));
  int kept = InChild([this] {
    PrepareProcessSignals();
    std::unique_ptr<OutputStream> output = host_.CreateFile(Path("KEPT.HEX"));
    KeepCreatedFiles();
    std::raise(SIGTERM);
    return 0;
  });
  EXPECT_TRUE(WIFSIGNALED(kept) && WTERMSIG(kept) == SIGTERM);
  EXPECT_TRUE(fs::exists(Path("KEPT.HEX")));
}

}  // namespace
}  // namespace tevron
