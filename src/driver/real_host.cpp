#include "driver/real_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tevron {
namespace {

class FdInput : public InputStream {
 public:
  explicit FdInput(int fd) : fd_(fd) {}
  ~FdInput() override { ::close(fd_); }
  long Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<long>(count);
      if (errno != EINTR) return -1;
    }
  }

 private:
  int fd_;
};

class FdOutput : public OutputStream {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  ~FdOutput() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Write(std::string_view data) override {
    while (!data.empty()) {
      ssize_t count = ::write(fd_, data.data(), data.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
  }
  bool Close() override {
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string executable(path, static_cast<std::size_t>(length));
  return executable.substr(0, executable.find_last_of('/'));
}

// The signals that end the process by default and can be caught, each of
// which removes the outputs created so far and then ends the program by that
// signal: those sent to it (by a terminal, kill, timeout, a CPU-time limit)
// and those of a fault in the program itself, which would otherwise leave a
// half-written HEX file behind. Not SIGPIPE and SIGXFSZ: a closed pipe and a
// file-size limit make a write fail instead, which ends the run with its
// message.
sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
                           SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS}) {
    sigaddset(&signals, signalNumber);
  }
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) sigaddset(&signals, signalNumber);
  return signals;
}

// The outputs this process has created and not removed, where a signal
// handler can reach them: fixed slots of C strings, changed only while the
// ending signals are held back, so that the handler never sees a slot
// half written.
class CreatedFileList {
 public:
  // A file is made only where a slot will hold its name.
  bool HasRoom() const {
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
      if (used_[slot] == 0) return true;
    }
    return false;
  }
  void Add(const std::string& path) {
    if (path.size() >= PATH_MAX) return;  // too long a name cannot have been created
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
      if (used_[slot] != 0) continue;
      std::memcpy(paths_[slot], path.c_str(), path.size() + 1);
      used_[slot] = 1;
      return;
    }
  }
  void Forget(const std::string& path) {
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
      if (used_[slot] != 0 && path == paths_[slot]) used_[slot] = 0;
    }
  }
  void ForgetAll() {
    for (std::size_t slot = 0; slot < kSlots; ++slot) used_[slot] = 0;
  }
  // Async-signal-safe: unlink() only.
  void RemoveAll() const {
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
      if (used_[slot] != 0) ::unlink(paths_[slot]);
    }
  }

 private:
  // The HEX file, the listing, the binary file, the symbol file, the
  // simulator's image and debug file, the dependency file.
  static constexpr std::size_t kSlots = 7;
  char paths_[kSlots][PATH_MAX] = {};
  volatile std::sig_atomic_t used_[kSlots] = {};
};

CreatedFileList createdFiles;

// Runs `action` with the ending signals held back, so that a file and its
// entry in `createdFiles` come and go together.
template <typename Action>
void WithTerminationHeld(Action action) {
  sigset_t held = EndingSignals();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &held, &previous);
  action();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

extern "C" void RemoveOutputsAndEnd(int signalNumber) {
  createdFiles.RemoveAll();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void WriteAll(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Escape sequences only for a terminal that can show them, and not when
// the user asked for none (NO_COLOR set to anything but the empty text).
bool ColoursWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  if (noColour != nullptr && *noColour != '\0') return false;
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return ::isatty(1) == 1;
}

// A new file at a name that holds nothing: O_EXCL takes no name that was
// filled in meanwhile, not even by a link.
int CreateNewFile(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The file of its own found at `named`, opened and emptied; -1 when what is
// open is not that file any more (a link or a FIFO put at the name after the
// check), which is then left as it is. Opened without blocking: a FIFO put
// there without a reader must not hold the run while the signals are held.
int OverwriteOwnFile(const std::string& path, const struct stat& named) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {};
  bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
              opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
  if (!same || ::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// An output's name holds nothing, a file of its own (written over), or a
// link: a symbolic one, or one of several hard links, which is removed
// first so that the file it leads to keeps its contents. Anything else (a
// FIFO, a device, a socket, a folder) is neither opened nor removed, and a
// name whose status cannot be read is taken for none of these: either one
// ends the run with the output's write error.
int OpenOutput(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) return errno == ENOENT ? CreateNewFile(path) : -1;
  if (S_ISLNK(named.st_mode) || (S_ISREG(named.st_mode) && named.st_nlink > 1)) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    return CreateNewFile(path);
  }
  if (!S_ISREG(named.st_mode)) return -1;
  return OverwriteOwnFile(path, named);
}

}  // namespace

void PrepareProcessSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = RemoveOutputsAndEnd;
  action.sa_mask = EndingSignals();
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&action.sa_mask, signalNumber) != 1) continue;
    // Only a signal left at its default: one ignored by whoever started the
    // program (nohup, a background job) stays ignored, and one a sanitizer
    // or a debugger has taken stays theirs.
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) != 0 ||
        previous.sa_handler != SIG_DFL) {
      continue;
    }
    sigaction(signalNumber, &action, nullptr);
  }
}

void KeepCreatedFiles() {
  WithTerminationHeld([] { createdFiles.ForgetAll(); });
}

RealHost::RealHost(int argc, char** argv) : arguments_(argv + 1, argv + argc), colours_(ColoursWanted()) {}

bool RealHost::IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool RealHost::SameFile(const std::string& first, const std::string& second) {
  struct stat one {};
  struct stat two {};
  return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}

std::vector<std::string> RealHost::ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  return names;
}

std::unique_ptr<InputStream> RealHost::OpenForReading(const std::string& path) {
  // Only an ordinary file is a source: a FIFO or a device could block or
  // never end.
  if (!IsRegularFile(path)) return nullptr;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<FdInput>(fd);
}

std::unique_ptr<OutputStream> RealHost::CreateFile(const std::string& path) {
  int fd = -1;
  WithTerminationHeld([&] {
    if (!createdFiles.HasRoom()) return;
    fd = OpenOutput(path);
    if (fd >= 0) createdFiles.Add(path);
  });
  if (fd < 0) return nullptr;
  return std::make_unique<FdOutput>(fd);
}

bool RealHost::RemoveFile(const std::string& path) {
  bool removed = false;
  WithTerminationHeld([&] {
    removed = ::unlink(path.c_str()) == 0 || errno == ENOENT;
    if (removed) createdFiles.Forget(path);
  });
  return removed;
}

std::vector<std::string> RealHost::DefinitionFolders() {
  // Beside the program, installed or in its build folder (which links the
  // source tree's defs/ there): never a path fixed when it was built.
  std::string executable = ExecutableFolder();
  if (executable.empty()) return {};
  // The folder above the program's, named without "..": the path is shown
  // in the symbol table and in make's dependency file. The program's own
  // path has no links in it, so this is the folder ".." leads to.
  std::string prefix = executable.substr(0, executable.find_last_of('/'));
  return {prefix + "/share/tevron/defs"};
}

TimeOfDay RealHost::Now() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 10000)};
}

void RealHost::WriteOut(std::string_view text) { WriteAll(stdout, text); }

void RealHost::WriteErr(std::string_view text) {
  WriteAll(stderr, text);
  std::fflush(stderr);
}

void RealHost::SetTextColour(TextColour colour) {
  // Escape sequences only for a terminal: a pipe or a file gets plain text.
  if (!colours_) return;
  WriteAll(stdout, colour == TextColour::kLightCyan ? "\x1b[96m" : "\x1b[39m");
}

void RealHost::FlushOut() { std::fflush(stdout); }

}  // namespace tevron
