#include "tests/support/ChildProcess.h"

#include <cstdlib>

// Windows cannot fork: no body runs, and the answer says so. The cases that
// need a child (a killed writer, a file-size limit, another user's rights)
// carry the posix_only label and the Windows run leaves them out
// (tests/WindowsSuite.cmake).
namespace qent_test {

ChildResult runInChild(const std::function<int(std::string& text)>&, const ChildLimits&) {
  ChildResult result;
  result.text = "a Windows program cannot fork a child";
  return result;
}

[[noreturn]] void endChildAtOnce() { std::abort(); }

}  // namespace qent_test
