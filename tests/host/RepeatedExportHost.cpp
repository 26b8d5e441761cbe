// A host that exports one stepped session many times into the same pair of
// files, for tests that run two of it at once into one folder: it loads the
// library by the path it is given, sets the session up and executes it, then
// calls qent_writeFiles COUNT times. It prints each export that failed with
// its answer and exits 0 when every call succeeded, 1 otherwise, 2 when the
// library or one of its exports is missing.
//
//   qent-test-repeated-export LIBRARY ROOT STEPPED_SESSION EXPORT.json EXPORT.txt COUNT
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/ExportTypes.h"
#include "host/LibraryLoader.h"
#include "platform/Program.h"

namespace {

// The answer's verdict, its text printed when it is not a success.
bool succeeded(const std::string& step, char* answer) {
  const std::string text = answer != nullptr ? answer : "";
  std::free(answer);
  const bool ok = text.rfind("{\"isSuccessfull\":true,", 0) == 0;
  if (!ok) std::cout << step << ": " << text << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = qent::platform::programArguments(argc, argv);
  if (arguments.size() != 7) {
    std::cerr << "usage: qent-test-repeated-export LIBRARY ROOT STEPPED_SESSION EXPORT.json EXPORT.txt COUNT\n";
    return 2;
  }
  LibraryLoader library;
  if (!library.open(arguments[1])) {
    std::cerr << "qent-test-repeated-export: " << library.error() << "\n";
    return 2;
  }
  const auto initStep = reinterpret_cast<qent_host::InitStepFn>(library.symbol("qent_initStep"));
  const auto executeStep = reinterpret_cast<qent_host::StepFn>(library.symbol("qent_executeStep"));
  const auto writeFiles = reinterpret_cast<qent_host::WriteFilesFn>(library.symbol("qent_writeFiles"));
  const auto close = reinterpret_cast<qent_host::IntFn>(library.symbol("qent_close"));
  if (!initStep || !executeStep || !writeFiles || !close) return 2;
  bool ok = succeeded("qent_initStep", initStep(arguments[2].c_str(), arguments[3].c_str())) &&
            succeeded("qent_executeStep", executeStep());
  const int count = std::atoi(arguments[6].c_str());
  for (int i = 0; ok && i < count; ++i) {
    ok = succeeded("qent_writeFiles " + std::to_string(i + 1), writeFiles(arguments[4].c_str(), arguments[5].c_str()));
  }
  close();
  return ok ? 0 : 1;
}
