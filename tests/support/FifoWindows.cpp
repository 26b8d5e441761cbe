#include "tests/support/Fifo.h"

// Windows keeps no FIFO in its file system: none can be made, so a case that
// needs one fails at its set-up; such cases carry the posix_only label and the
// Windows run leaves them out (tests/WindowsSuite.cmake).
namespace qent_test {

bool makeFifo(const std::string&) { return false; }

// Nothing can block on a FIFO that cannot exist.
bool returnsPromptly(const std::string&, const std::function<void()>& action) {
  action();
  return true;
}

}  // namespace qent_test
