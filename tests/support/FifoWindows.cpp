#include "tests/support/Fifo.h"

// Windows keeps no FIFO in its file system: none is made, and a test that
// asks for one fails on that. The Windows suite labels those cases
// posix_only (tests/WindowsSuite.cmake).
namespace qent_test {

bool makeFifo(const std::string&) { return false; }

bool returnsPromptly(const std::string&, const std::function<void()>& action) {
  action();
  return true;
}

}  // namespace qent_test
