/*
 * Forks a child to run a test's body, which hands its text back through a pipe and its result as
 * the exit code. Limits are applied in the child alone, before the body starts, so the parent
 * keeps its rights. The text is sent only once the body has returned or thrown, so a child killed
 * half way hands back none.
 */
#include "tests/support/ChildProcess.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace qent_test {

namespace {

constexpr uid_t kNobody = 65534;

void sendAll(int descriptor, const std::string& text) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

int childMain(const std::function<int(std::string&)>& body, const ChildLimits& limits, int channel) {
  if (limits.fileSizeLimit >= 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 120;
  }
  const bool another = limits.user >= 0 || limits.unprivileged;
  const uid_t user = limits.user >= 0 ? static_cast<uid_t>(limits.user) : kNobody;
  // The user is changed last: once setuid has given up root, the two group calls would be refused.
  if (another && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) return 121;
  }
  if (limits.user >= 0 && geteuid() != static_cast<uid_t>(limits.user)) return 121;
  std::string text;
  // Stays 122 when the body throws; 120 and 121 mean a limit was not applied.
  int status = 122;
  try {
    status = body(text);
  } catch (...) {
    text += "\nexception";
  }
  sendAll(channel, text);
  return status;
}

}  // namespace

ChildResult runInChild(const std::function<int(std::string&)>& body, const ChildLimits& limits) {
  ChildResult result;
  int channel[2];
  if (pipe(channel) != 0) return result;
  // What the parent buffered must not come out twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const int status = childMain(body, limits, channel[1]);
    close(channel[1]);
    // No exit handlers: the parent's test framework must not run twice.
    _exit(status);
  }
  // While the parent held this end open, its read loop would never see the end of the text.
  close(channel[1]);
  if (child < 0) {
    close(channel[0]);
    return result;
  }
  char block[4096];
  // Read before waitpid: a child whose text overfills the pipe blocks until it is drained.
  for (;;) {
    const ssize_t got = read(channel[0], block, sizeof block);
    if (got <= 0) break;
    result.text.append(block, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return result;
  // The system keeps eight bits of the exit code, so a body's 256 arrives as 0.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

[[noreturn]] void endChildAtOnce() {
  std::raise(SIGKILL);
  std::abort();
}

}  // namespace qent_test
