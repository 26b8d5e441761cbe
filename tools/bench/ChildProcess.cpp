#include "tools/bench/ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace qent_bench {

namespace {

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool readAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = read(fd, data, size);
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

int runInChildProcess(const std::function<int(ChildValues&)>& work, ChildValues& values) {
  values.fill(0.0);
  int channel[2];
  if (pipe(channel) != 0) return 1;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return 1;
  }
  if (child == 0) {
    close(channel[0]);
    ChildValues own{};
    int result = 1;
    try {
      result = work(own);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "qent-bench: %s\n", e.what());
    }
    writeAll(channel[1], reinterpret_cast<const char*>(own.data()), sizeof(double) * own.size());
    close(channel[1]);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(result);
  }
  close(channel[1]);
  ChildValues received{};
  const bool complete = readAll(channel[0], reinterpret_cast<char*>(received.data()), sizeof(double) * received.size());
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (complete) values = received;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

double peakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace qent_bench
