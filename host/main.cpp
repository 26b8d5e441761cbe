// qent-host: loads libqent-if and runs a session, one-shot or stepped.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/ExportTypes.h"
#include "host/LibraryLoader.h"
#include "host/StepAnswers.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"
#include "platform/PlatformDescriptors.h"
#include "platform/Program.h"

namespace {

using namespace qent_host;

const char* const kUsage =
    "Usage: qent-host [options] ROOT_PATH SESSION_FILE\n"
    "\n"
    "Runs the simulation session SESSION_FILE of the scenario in ROOT_PATH with libqent-if.\n"
    "\n"
    "Options:\n"
    "  --stepped              run as a stepped session (qent_initStep, qent_executeStep, qent_close)\n"
    "  --export FIRST SECOND  with --stepped: also write the JSON timeline export to FIRST and its summary to SECOND\n"
    "  --json-log FILE        with --stepped: write the log records of the whole session to FILE\n"
    "                         (a one-shot run writes the log file that its session names)\n"
    "  --library PATH         the library to load (default: the one next to this program)\n"
    "  --quiet                do not print the event messages the library sends to the callback; log messages\n"
    "                         are printed by the library itself, at the session's stdout level, in both modes\n"
    "  --version              print the versions of the library and its engines, and exit\n"
    "  -h, --help             print this help, and exit\n"
    "\n"
    "Exit status: 0 when the run succeeded, 1 when it failed (or a JSON log, or a file the stepped session\n"
    "writes when it ends, could not be written), 2 on a usage or loading error. A closed standard output\n"
    "(qent-host ... | head) stops the printing, not the run; a file-size limit (ulimit -f) fails the outputs\n"
    "that reach it, not the run's other outputs.\n";

struct Options {
  bool stepped = false;
  bool quiet = false;
  bool version = false;
  std::string exportFirst;
  std::string exportSecond;
  std::string jsonLog;
  std::string library;
  std::vector<std::string> positional;
};

bool g_quiet = false;

// The library prints its log messages itself, at the session's stdout level:
// the callback prints only the others (the run's event messages), so that no
// message appears twice.
int printMessage(std::string message) {
  // A log message is an object whose last member is "type":"LOGGER".
  static const std::string kLoggerEnd = "\"type\":\"LOGGER\"}";
  const bool logMessage = message.size() >= kLoggerEnd.size() &&
                          message.compare(message.size() - kLoggerEnd.size(), kLoggerEnd.size(), kLoggerEnd) == 0;
  if (!g_quiet && !logMessage) std::cout << "callback: " << message << std::endl;
  return 0;
}

// Parses the command line; false (with a message) on a usage error.
bool parseOptions(const std::vector<std::string>& arguments, Options& options, bool& help) {
  const std::size_t count = arguments.size();
  for (std::size_t index = 1; index < count; ++index) {
    const std::string& argument = arguments[index];
    const auto next = [&](std::string& out) {
      if (index + 1 >= count) return false;
      out = arguments[++index];
      return true;
    };
    if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "--stepped") {
      options.stepped = true;
    } else if (argument == "--quiet") {
      options.quiet = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--export") {
      if (!next(options.exportFirst) || !next(options.exportSecond)) return false;
    } else if (argument == "--json-log") {
      if (!next(options.jsonLog)) return false;
    } else if (argument == "--library") {
      if (!next(options.library)) return false;
    } else if (!argument.empty() && argument[0] == '-') {
      std::cerr << "qent-host: unknown option " << argument << "\n";
      return false;
    } else {
      options.positional.push_back(argument);
    }
  }
  if (!options.stepped && (!options.exportFirst.empty() || !options.jsonLog.empty())) {
    std::cerr << "qent-host: --export and --json-log apply to a stepped session only: add --stepped\n";
    return false;
  }
  return help || options.version || options.positional.size() == 2;
}

std::string defaultLibrary(const std::string& argv0) {
  namespace platform = qent::platform;
  const std::string self = LibraryLoader::runningProgram(argv0.c_str());
  return platform::pathInFolder(platform::standardParentPath(self), LibraryLoader::platformFileName("qent-if"));
}

// Takes a step's answer into the session's records and prints whether the
// step succeeded. The answer's log records are not printed: the library has
// printed them itself, at the session's stdout level.
bool report(const char* step, char* answer, StepAnswers& answers) {
  std::string problem;
  const bool succeeded = answers.take(answer, problem);
  std::cout << step << ": " << (problem.empty() ? (succeeded ? "true" : "false") : problem) << std::endl;
  return succeeded;
}

template <typename Fn>
Fn lookUp(LibraryLoader& library, const char* name) {
  return reinterpret_cast<Fn>(library.symbol(name));
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that closes the pipe (qent-host ... | head) must not end the run
  // before its files are written: a write to the closed pipe fails instead,
  // and the standard output stream, once failed, prints nothing more. Nor
  // must a shell's file-size limit (ulimit -f): a write past it then fails
  // with "File too large", the library reports that output as not written
  // and fails the run, and writes the others.
  qent::ignoreWriteSignals();
  // Started with a standard descriptor closed (qent-host ... >&-), the first
  // file opened would take it and every line printed land in that file.
  qent::platform::keepStandardDescriptorsOpen();
  Options options;
  bool help = false;
  // The arguments in UTF-8, as every path the library takes (on Windows the
  // narrow argv is in the ANSI code page).
  const std::vector<std::string> arguments = qent::platform::programArguments(argc, argv);
  if (!parseOptions(arguments, options, help)) {
    std::cerr << kUsage;
    return 2;
  }
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  g_quiet = options.quiet;

  LibraryLoader library;
  const std::string self = arguments.empty() ? std::string() : arguments[0];
  const std::string libraryPath = options.library.empty() ? defaultLibrary(self) : options.library;
  if (!library.open(libraryPath)) {
    std::cerr << "qent-host: " << library.error() << "\n";
    return 2;
  }
  const auto execute = lookUp<ExecuteFn>(library, "qent_execute");
  const auto initStep = lookUp<InitStepFn>(library, "qent_initStep");
  const auto executeStep = lookUp<StepFn>(library, "qent_executeStep");
  const auto writeFiles = lookUp<WriteFilesFn>(library, "qent_writeFiles");
  const auto close = lookUp<IntFn>(library, "qent_close");
  const auto writeJsonLog = lookUp<WriteLogFn>(library, "qent_writeJsonLog");
  const auto appVersion = lookUp<TextFn>(library, "qent_getAppVersion");
  const auto hixVersion = lookUp<TextFn>(library, "qent_getHixVersion");
  const auto yrkVersion = lookUp<TextFn>(library, "qent_getYrkVersion");
  const auto setCallBack = lookUp<SetCallbackFn>(library, "setCallBack");
  if (!execute || !initStep || !executeStep || !writeFiles || !close || !writeJsonLog || !appVersion ||
      !hixVersion || !yrkVersion || !setCallBack) {
    std::cerr << "qent-host: " << libraryPath << " is not libqent-if: " << library.error() << "\n";
    return 2;
  }

  if (options.version) {
    for (auto [label, getter] : {std::pair{"QENT", appVersion}, {"HIX", hixVersion}, {"YRK", yrkVersion}}) {
      char* text = getter();
      std::cout << label << " " << (text ? text : "?") << "\n";
      std::free(text);
    }
    return 0;
  }

  const std::string& root = options.positional[0];
  const std::string& session = options.positional[1];
  if (!options.stepped) {
    setCallBack(printMessage);
    const int result = execute(root.c_str(), session.c_str());
    std::cout << "qent_execute: " << result << "\n";
    return result == 0 ? 0 : 1;
  }

  StepAnswers answers;
  bool ok = report("qent_initStep", initStep(root.c_str(), session.c_str()), answers);
  if (ok) ok = report("qent_executeStep", executeStep(), answers);
  if (ok && !options.exportFirst.empty()) {
    ok = report("qent_writeFiles", writeFiles(options.exportFirst.c_str(), options.exportSecond.c_str()), answers);
  }
  if (!options.jsonLog.empty()) {
    // The library checks the file as it checks its own outputs (no input of
    // the session, none of its outputs, no file of the export, no file
    // before the timelines that may include it are read). Every record went
    // out with an answer, so the library has none of its own to write there:
    // its check writes nothing, and the whole log is written once, here, so
    // that a log that cannot be written leaves the previous one as it was.
    std::string reason;
    if (writeJsonLog(options.jsonLog.c_str()) != 0) {
      reason = "the log of the session is not written to \"" + options.jsonLog +
               "\": the library refused the file or could not write it (its ERROR says why)";
    } else {
      reason = answers.write(options.jsonLog);
    }
    if (!reason.empty()) {
      std::cerr << "qent-host: " << reason << "\n";
      ok = false;
    }
  }
  // Ending the session writes its log and the engines' last files.
  if (close() != 0) ok = false;
  return ok ? 0 : 1;
}
