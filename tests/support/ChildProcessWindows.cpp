#include "tests/support/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// Windows cannot fork: the body runs in the test's own process, which gets
// its working directory back afterwards. What the body leaves of the
// library's state stays, as it does for a host that calls the library again.
// The cases that need a child of their own (a killed writer, a file-size
// limit, another user's rights) carry the posix_only label and the Windows
// run leaves them out (tests/WindowsSuite.cmake); asked for limits, no body
// runs and the answer says so.
namespace qent_test {

ChildResult runInChild(const std::function<int(std::string& text)>& body, const ChildLimits& limits) {
  ChildResult result;
  if (limits.fileSizeLimit >= 0 || limits.unprivileged || limits.user >= 0) {
    result.text = "a Windows program cannot fork a child under a file-size limit or another user";
    return result;
  }
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::current_path(ignored);
  result.status = body(result.text);
  std::filesystem::current_path(folder, ignored);
  return result;
}

[[noreturn]] void endChildAtOnce() { std::abort(); }

}  // namespace qent_test
