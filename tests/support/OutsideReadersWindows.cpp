#include "tests/support/OutsideReaders.h"

// The Windows test programs run under wine, which cannot start the Linux
// interpreter that holds the outside readers: a test that asks for one fails
// with this text rather than passing unread. The Windows run builds only
// programs that do not ask (tests/WindowsTests.cmake).
namespace qent_test {

namespace {
const char* const kNoInterpreter = "the outside readers (Python) cannot be started from a Windows program";
}

PythonRun runPython(const std::string&, const std::vector<std::string>&) {
  PythonRun run;
  run.output = kNoInterpreter;
  return run;
}

std::string outsideReaderComplaint(const std::string&, const std::string&) { return kNoInterpreter; }

}  // namespace qent_test
