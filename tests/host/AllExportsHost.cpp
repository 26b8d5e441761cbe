// A host that loads the library by the path it is given and calls each of
// its ten exports: the version getters, setCallBack and a one-shot run of
// the first session, then a stepped session of the second one with the JSON
// timeline export, qent_writeJsonLog and qent_close. It prints one line per
// call and exits 0 when every call answered as a successful run does, 1
// otherwise, 2 when the library or one of its exports is missing.
//
//   qent-all-exports-host LIBRARY ROOT SESSION STEPPED_SESSION EXPORT.json EXPORT.txt LOG.json
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/ExportTypes.h"
#include "host/LibraryLoader.h"
#include "platform/Program.h"

namespace {

using namespace qent_host;

int g_messages = 0;

int countMessage(std::string) {
  ++g_messages;
  return 0;
}

// Prints a step's answer's verdict and frees the text.
bool succeeded(const char* step, char* answer) {
  const std::string text = answer != nullptr ? answer : "";
  std::free(answer);
  const bool ok = text.rfind("{\"isSuccessfull\":true,", 0) == 0;
  std::cout << step << ": " << (ok ? "true" : text.substr(0, 200)) << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments in UTF-8, as the library takes every path (on Windows the
  // narrow argv is in the ANSI code page).
  const std::vector<std::string> arguments = qent::platform::programArguments(argc, argv);
  if (arguments.size() != 8) {
    std::cerr << "usage: qent-all-exports-host LIBRARY ROOT SESSION STEPPED_SESSION EXPORT.json EXPORT.txt LOG.json\n";
    return 2;
  }
  const std::string& root = arguments[2];
  LibraryLoader library;
  if (!library.open(arguments[1])) {
    std::cerr << "qent-all-exports-host: " << library.error() << "\n";
    return 2;
  }
  const auto find = [&library](const char* name) {
    void* found = library.symbol(name);
    if (found == nullptr) std::cerr << "qent-all-exports-host: no export " << name << "\n";
    return found;
  };
  const auto execute = reinterpret_cast<ExecuteFn>(find("qent_execute"));
  const auto initStep = reinterpret_cast<InitStepFn>(find("qent_initStep"));
  const auto executeStep = reinterpret_cast<StepFn>(find("qent_executeStep"));
  const auto writeFiles = reinterpret_cast<WriteFilesFn>(find("qent_writeFiles"));
  const auto writeJsonLog = reinterpret_cast<WriteLogFn>(find("qent_writeJsonLog"));
  const auto close = reinterpret_cast<IntFn>(find("qent_close"));
  const auto hixVersion = reinterpret_cast<TextFn>(find("qent_getHixVersion"));
  const auto appVersion = reinterpret_cast<TextFn>(find("qent_getAppVersion"));
  const auto yrkVersion = reinterpret_cast<TextFn>(find("qent_getYrkVersion"));
  const auto setCallBack = reinterpret_cast<SetCallbackFn>(find("setCallBack"));
  if (!execute || !initStep || !executeStep || !writeFiles || !writeJsonLog || !close || !hixVersion ||
      !appVersion || !yrkVersion || !setCallBack)
    return 2;

  for (const auto& [label, getter] : {std::pair{"qent_getAppVersion", appVersion}, {"qent_getHixVersion", hixVersion},
                                      {"qent_getYrkVersion", yrkVersion}}) {
    char* text = getter();
    std::cout << label << ": " << (text != nullptr ? text : "(null)") << "\n";
    std::free(text);
  }

  bool ok = true;
  setCallBack(countMessage);
  const int result = execute(root.c_str(), arguments[3].c_str());
  std::cout << "qent_execute: " << result << ", " << (g_messages > 0 ? "messages" : "no message") << " through setCallBack\n";
  ok = result == 0 && g_messages > 0;
  setCallBack(nullptr);

  ok = succeeded("qent_initStep", initStep(root.c_str(), arguments[4].c_str())) && ok;
  ok = succeeded("qent_executeStep", executeStep()) && ok;
  ok = succeeded("qent_writeFiles", writeFiles(arguments[5].c_str(), arguments[6].c_str())) && ok;
  const int logged = writeJsonLog(arguments[7].c_str());
  std::cout << "qent_writeJsonLog: " << logged << "\n";
  const int closed = close();
  std::cout << "qent_close: " << closed << "\n";
  ok = ok && logged == 0 && closed == 0;
  return ok ? 0 : 1;
}
