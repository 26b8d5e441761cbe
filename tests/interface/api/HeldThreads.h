#pragma once

// Holding a thread inside an exported call, and knowing that another thread
// waits in one, without a sleep: a one-shot run's callback that holds it at
// its first message, standard output turned into a full pipe that a step's
// printing waits on, and the system call a thread of this process is blocked
// in (Linux, /proc; macOS has the hold and the full pipe, Windows the hold
// alone).

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/syscall.h>
#endif

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qent_test {

// A run's callback holds the run at its first message until the test lets
// it go on; no sleep: each side waits for the other's change.
struct FirstMessageHold {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool released = false;

  void atFirstMessage() {
    std::unique_lock<std::mutex> lock(mutex);
    if (held) return;
    held = true;
    changed.notify_all();
    changed.wait(lock, [this] { return released; });
  }
  void waitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return held; });
  }
  void release() {
    const std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
  }
};

#if defined(__linux__)
// The calling thread's id, as /proc names it.
inline long threadId() { return static_cast<long>(syscall(SYS_gettid)); }

// Whether the thread `tid` of this process is blocked in the system call
// `call`; with `sameFileAs`, on a descriptor (its first argument) of the same
// file as that descriptor (a copy of standard output the call prints
// through, say).
inline bool blockedIn(long tid, long call, int sameFileAs = -1) {
  std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  std::string argument;
  if (!(file >> number >> argument) || number != call) return false;
  if (sameFileAs < 0) return true;
  struct stat used {}, reference {};
  const std::string usedPath = "/proc/self/fd/" + std::to_string(std::stol(argument, nullptr, 16));
  return stat(usedPath.c_str(), &used) == 0 && fstat(sameFileAs, &reference) == 0 &&
         used.st_dev == reference.st_dev && used.st_ino == reference.st_ino;
}

// Waits until the thread `tid` is blocked in `call` (true) or `over` holds
// (false).
inline bool waitUntilBlockedIn(long tid, long call, const std::function<bool()>& over, int sameFileAs = -1) {
  while (!blockedIn(tid, call, sameFileAs)) {
    if (over()) return false;
    std::this_thread::yield();
  }
  return true;
}
#endif

#if !defined(_WIN32)
// Standard output made a pipe that nobody reads, full from the start: a
// thread that writes to it waits there until `release` has the pipe read.
// Restored at the end.
class FullStdout {
public:
  FullStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    if (saved_ < 0 || pipe(ends_) != 0) return;
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    const char block[512] = {};
    while (write(ends_[1], block, sizeof block) > 0) {
    }
    while (write(ends_[1], block, 1) > 0) {
    }
    fcntl(ends_[1], F_SETFL, 0);
    dup2(ends_[1], 1);
  }
  ~FullStdout() {
    release();
    std::fflush(stdout);
    if (saved_ >= 0) dup2(saved_, 1);
    close(saved_);
    close(ends_[1]);
    reader_.join();
    close(ends_[0]);
  }
  FullStdout(const FullStdout&) = delete;
  FullStdout& operator=(const FullStdout&) = delete;

  // From now on the pipe is read (and what it holds dropped).
  void release() {
    if (reader_.joinable()) return;
    reader_ = std::thread([this] {
      char buffer[4096];
      while (read(ends_[0], buffer, sizeof buffer) > 0) {
      }
    });
  }

private:
  int saved_ = -1;
  int ends_[2] = {-1, -1};
  std::thread reader_;
};
#endif

}  // namespace qent_test
