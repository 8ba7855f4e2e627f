// An LD_PRELOAD library that makes one file call of the program fail:
//   TEVRON_FAULT_CALL  open, read, write, close, unlink or lstat
//   TEVRON_FAULT_AT    which call of that kind, counted from 1
//   TEVRON_FAULT_KIND  ENOSPC, EIO or EINTR (the call fails with that error),
//                      or SHORT (a read or write moves half the bytes asked),
//                      or PAUSE (the call waits for a signal, after creating
//                      the file TEVRON_FAULT_PAUSED, and then goes ahead)
//   TEVRON_FAULT_LOG   a file that receives, when the program exits, the
//                      number of calls of each kind and the path of the call
//                      struck
// Without TEVRON_FAULT_CALL it only counts. A failed close still closes the
// descriptor, as Linux does after EINTR.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Call { kOpen, kRead, kWrite, kClose, kUnlink, kLstat, kCallCount };
const char* const kCallNames[kCallCount] = {"open", "read", "write", "close", "unlink", "lstat"};

constexpr int kMaxDescriptors = 1024;

struct Settings {
  int call = -1;
  long at = 0;
  int error = 0;  // 0: a short count or a pause
  bool pause = false;
  const char* log = nullptr;
  const char* paused = nullptr;
};

Settings ReadSettings() {
  Settings settings;
  const char* call = std::getenv("TEVRON_FAULT_CALL");
  for (int k = 0; call != nullptr && k < kCallCount; ++k) {
    if (std::strcmp(call, kCallNames[k]) == 0) settings.call = k;
  }
  const char* at = std::getenv("TEVRON_FAULT_AT");
  settings.at = at != nullptr ? std::atol(at) : 0;
  const char* kind = std::getenv("TEVRON_FAULT_KIND");
  auto is = [kind](const char* name) { return kind != nullptr && std::strcmp(kind, name) == 0; };
  settings.error = is("ENOSPC") ? ENOSPC : is("EINTR") ? EINTR : is("SHORT") ? 0 : EIO;
  settings.pause = is("PAUSE");
  settings.log = std::getenv("TEVRON_FAULT_LOG");
  settings.paused = std::getenv("TEVRON_FAULT_PAUSED");
  return settings;
}

const Settings& TheSettings() {
  static const Settings settings = ReadSettings();
  return settings;
}

// Plain arrays: the log is written after the library's C++ objects are gone.
long counts[kCallCount];
char struck[PATH_MAX + 16];
char paths[kMaxDescriptors][PATH_MAX];

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void PauseForSignal() {
  if (TheSettings().paused != nullptr) std::fclose(std::fopen(TheSettings().paused, "w"));
  ::pause();
}

// Counts the call; true when it is the one to strike with an error or a
// short count.
bool Strikes(Call call, const char* path) {
  if (++counts[call] != TheSettings().at || TheSettings().call != call) return false;
  std::snprintf(struck, sizeof struck, "%s %s", kCallNames[call], path);
  if (!TheSettings().pause) return true;
  PauseForSignal();
  return false;
}

const char* PathOf(int fd) { return fd >= 0 && fd < kMaxDescriptors ? paths[fd] : ""; }

__attribute__((destructor)) void WriteLog() {
  if (TheSettings().log == nullptr) return;
  std::FILE* log = std::fopen(TheSettings().log, "w");
  if (log == nullptr) return;
  for (int k = 0; k < kCallCount; ++k) std::fprintf(log, "%s %ld\n", kCallNames[k], counts[k]);
  if (struck[0] != '\0') std::fprintf(log, "struck %s\n", struck);
  std::fclose(log);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, unsigned));
    va_end(arguments);
  }
  if (Strikes(kOpen, path) && TheSettings().error != 0) {
    errno = TheSettings().error;
    return -1;
  }
  int fd = Next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
  if (fd >= 0 && fd < kMaxDescriptors) std::snprintf(paths[fd], PATH_MAX, "%s", path);
  return fd;
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (Strikes(kRead, PathOf(fd))) {
    if (TheSettings().error == 0) {
      size = size > 1 ? size / 2 : size;
    } else {
      errno = TheSettings().error;
      return -1;
    }
  }
  return Next<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  if (Strikes(kWrite, PathOf(fd))) {
    if (TheSettings().error == 0) {
      size = size > 1 ? size / 2 : size;
    } else {
      errno = TheSettings().error;
      return -1;
    }
  }
  return Next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, size);
}

int close(int fd) {
  bool strikes = Strikes(kClose, PathOf(fd));
  if (fd >= 0 && fd < kMaxDescriptors) paths[fd][0] = '\0';
  int result = Next<int (*)(int)>("close")(fd);
  if (strikes && TheSettings().error != 0) {
    errno = TheSettings().error;
    return -1;
  }
  return result;
}

int unlink(const char* path) {
  if (Strikes(kUnlink, path) && TheSettings().error != 0) {
    errno = TheSettings().error;
    return -1;
  }
  return Next<int (*)(const char*)>("unlink")(path);
}

int lstat(const char* path, struct stat* status) {
  if (Strikes(kLstat, path) && TheSettings().error != 0) {
    errno = TheSettings().error;
    return -1;
  }
  return Next<int (*)(const char*, struct stat*)>("lstat")(path, status);
}

}  // extern "C"
