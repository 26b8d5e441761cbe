#pragma once

#include <functional>
#include <string>

namespace qent_test {

// What a forked child may be limited to.
struct ChildLimits {
  // Bytes a file may reach (RLIMIT_FSIZE, SIGXFSZ ignored, so a write past it
  // fails with "File too large", as in a host that ignores the signal as the
  // README asks; the host program's own handling is tried by running it with
  // the signal at its default); negative for no limit.
  long long fileSizeLimit = -1;
  // Runs as the user "nobody" when the tests run as root, so that folder
  // permissions apply.
  bool unprivileged = false;
  // Or runs as this user id (its group of the same number) when the tests run
  // as root: two users sharing a folder; negative for none. A child that
  // cannot take the id exits 121, as for "nobody".
  long long user = -1;
};

// The exit code of a child and the text it handed back.
struct ChildResult {
  int status = -1;  // -1 when the child did not exit by itself
  std::string text;
};

// Runs `body` in a forked child under the limits; its result is the child's
// exit code and its text argument comes back. Nothing the child does reaches
// the parent's state, so a body may fail, stop or be killed half way.
// (On Windows, which cannot fork, the body runs in the test's own process
// and no limit can be set: tests/support/ChildProcessWindows.cpp.)
ChildResult runInChild(const std::function<int(std::string& text)>& body, const ChildLimits& limits = {});

// Ends the child at once, as a kill does: no destructor runs, nothing is
// flushed.
[[noreturn]] void endChildAtOnce();

}  // namespace qent_test
