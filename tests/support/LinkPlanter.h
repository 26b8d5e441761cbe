#pragma once

#if defined(__linux__)

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

namespace qent_test {

// Another user who puts a link to `target` under each path it is asked
// for, from a forked child that runs as `user`: what a neighbour watching a
// shared folder does to every name a run hands to another library. Asked
// from the test's process or from a child forked after it (which shares its
// pipes). `started()` is false when the child could not be made or could
// not take the id.
class LinkPlanter {
public:
  LinkPlanter(long long user, const std::string& target) {
    if (::pipe(asks_) != 0 || ::pipe(answers_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const bool taken = ::setgroups(0, nullptr) == 0 && ::setgid(static_cast<gid_t>(user)) == 0 &&
                         ::setuid(static_cast<uid_t>(user)) == 0;
      char answer = taken ? 1 : 0;
      if (::write(answers_[1], &answer, 1) != 1 || !taken) ::_exit(121);
      for (;;) {
        std::uint32_t size = 0;
        if (::read(asks_[0], &size, sizeof size) != static_cast<ssize_t>(sizeof size)) ::_exit(0);
        std::string path(size, '\0');
        if (::read(asks_[0], &path[0], size) != static_cast<ssize_t>(size)) ::_exit(0);
        answer = ::symlink(target.c_str(), path.c_str()) == 0 ? 1 : 0;
        if (::write(answers_[1], &answer, 1) != 1) ::_exit(0);
      }
    }
    char answer = 0;
    started_ = pid_ > 0 && ::read(answers_[0], &answer, 1) == 1 && answer == 1;
  }
  ~LinkPlanter() {
    for (const int descriptor : {asks_[0], asks_[1], answers_[0], answers_[1]})
      if (descriptor >= 0) ::close(descriptor);
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  LinkPlanter(const LinkPlanter&) = delete;
  LinkPlanter& operator=(const LinkPlanter&) = delete;

  bool started() const { return started_; }

  // Whether the link could be made at `path`.
  bool plant(const std::string& path) const {
    const std::uint32_t size = static_cast<std::uint32_t>(path.size());
    char answer = 0;
    return ::write(asks_[1], &size, sizeof size) == static_cast<ssize_t>(sizeof size) &&
           ::write(asks_[1], path.data(), size) == static_cast<ssize_t>(size) && ::read(answers_[0], &answer, 1) == 1 &&
           answer == 1;
  }

private:
  int asks_[2] = {-1, -1};
  int answers_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace qent_test

#endif
