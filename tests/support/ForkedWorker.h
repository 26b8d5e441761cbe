#pragma once

#if !defined(_WIN32)

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace qent_test {

// A worker a host forks without exec: a copy of the process, with a copy of
// each of its descriptors, that lives until the object goes (it waits on a
// pipe, never on the clock). `started()` tells whether the fork succeeded.
class ForkedWorker {
public:
  ForkedWorker() {
    if (::pipe(pipe_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      char done = 0;
      ::close(pipe_[1]);
      while (::read(pipe_[0], &done, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(pipe_[0]);
  }
  ~ForkedWorker() {
    ::close(pipe_[1]);
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
  }
  ForkedWorker(const ForkedWorker&) = delete;
  ForkedWorker& operator=(const ForkedWorker&) = delete;

  bool started() const { return pid_ > 0; }

private:
  int pipe_[2] = {-1, -1};
  pid_t pid_ = -1;
};

}  // namespace qent_test

#endif
