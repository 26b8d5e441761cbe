#include "tests/support/ChildProcess.h"

#include <filesystem>
#include <system_error>

// Windows has no fork: the body runs in the test's own process, which gets
// its working directory back afterwards. What the body leaves of the
// library's state stays, as it does for a host that calls the library again;
// a case whose body ends the process, or that asks for limits Windows cannot
// set on a process of its own, is labelled posix_only (tests/WindowsSuite.cmake)
// and fails here with the reason.
namespace qent_test {

ChildResult runInChild(const std::function<int(std::string& text)>& body, const ChildLimits& limits) {
  ChildResult result;
  if (limits.fileSizeLimit >= 0 || limits.unprivileged) {
    result.text = "a file-size limit or an unprivileged user needs a child process, which Windows cannot fork";
    return result;
  }
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::current_path(ignored);
  result.status = body(result.text);
  std::filesystem::current_path(folder, ignored);
  return result;
}

}  // namespace qent_test
