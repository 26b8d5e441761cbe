// The program's own `open` and `fopen` (DescriptorMoments.h). Without the
// C library's checked forms, which declare `open` as an inline wrapper of
// their own.
#undef _FORTIFY_SOURCE
#include "tests/interface/api/DescriptorMoments.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Armed {
  bool set = false;
  bool came = false;
  qent_test::OpenedBy who = qent_test::OpenedBy::library;
  std::string fileEnd;
  std::vector<int> closed;
  std::string hostLine;
  std::string hostLog;
};
Armed g_armed;

bool endsWith(const char* text, const std::string& end) {
  const std::size_t length = std::strlen(text);
  return length >= end.size() && end.compare(0, end.size(), text + length - end.size()) == 0;
}

// Whether the moment came at this open: the numbers are closed then.
bool closeIfTheMoment(qent_test::OpenedBy who, const char* path) {
  if (!g_armed.set || g_armed.who != who || path == nullptr || !endsWith(path, g_armed.fileEnd)) return false;
  g_armed.set = false;
  g_armed.came = true;
  for (const int descriptor : g_armed.closed) ::close(descriptor);
  return true;
}

// The host's line through each closed number, once the open returned.
void writeTheHostLine(bool moment) {
  if (!moment || g_armed.hostLine.empty()) return;
  const int saved = errno;
  for (const int descriptor : g_armed.closed) {
    if (::write(descriptor, g_armed.hostLine.data(), g_armed.hostLine.size()) < 0) {
      // Closed, or read-only: the line goes nowhere, as the host's would.
    }
  }
  for (const int descriptor : g_armed.closed) {
    if (g_armed.hostLog.empty()) break;
    using Open = int (*)(const char*, int, ...);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    ::close(descriptor);
    const int log = real(g_armed.hostLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0 && log != descriptor) {
      ::dup2(log, descriptor);
      ::close(log);
    }
  }
  errno = saved;
}

}  // namespace

namespace qent_test {

void closeAtTheOpenOf(OpenedBy who, const std::string& fileEnd, const std::vector<int>& closed,
                      const std::string& hostLine, const std::string& hostLog) {
  g_armed = Armed{true, false, who, fileEnd, closed, hostLine, hostLog};
}

bool momentCame() { return g_armed.came; }

}  // namespace qent_test

namespace {

// The mode is there only when the flags create a file.
bool takesAMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

// The open made at its moment: the numbers closed before, the host's line
// written once it returned.
template <typename Opened, typename Open>
Opened openAtItsMoment(qent_test::OpenedBy who, const char* path, Open open) {
  const bool moment = closeIfTheMoment(who, path);
  const Opened opened = open();
  writeTheHostLine(moment);
  return opened;
}

}  // namespace

// Exported (the programs are built with hidden symbols).
extern "C" __attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
  using Open = int (*)(const char*, int, ...);
  static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = takesAMode(flags) ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  return openAtItsMoment<int>(qent_test::OpenedBy::library, path, [&] { return real(path, flags, mode); });
}

extern "C" __attribute__((visibility("default"))) int openat(int folder, const char* path, int flags, ...) {
  using Openat = int (*)(int, const char*, int, ...);
  static const Openat real = reinterpret_cast<Openat>(dlsym(RTLD_NEXT, "openat"));
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = takesAMode(flags) ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  return openAtItsMoment<int>(qent_test::OpenedBy::library, path, [&] { return real(folder, path, flags, mode); });
}

extern "C" __attribute__((visibility("default"))) FILE* fopen(const char* path, const char* mode) {
  using Fopen = FILE* (*)(const char*, const char*);
  static const Fopen real = reinterpret_cast<Fopen>(dlsym(RTLD_NEXT, "fopen"));
  return openAtItsMoment<FILE*>(qent_test::OpenedBy::toolkit, path, [&] { return real(path, mode); });
}
