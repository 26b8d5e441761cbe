// Where a run's JSON log may go: the session's log file, or the crash file.
#include "interface/api/ApiLogFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/session/AppConfiguration.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/ResolvedPaths.h"

namespace qent_api {

namespace {

const char* const kCrashLogFile = "qent_crash.json";

// Whether `name` is a regular file (links followed): a device, a FIFO or a
// folder is written in place or not at all, and replaces nothing. An entry
// that cannot be looked at (a folder on the way that may not be searched)
// counts as one.
bool regularFileAt(const std::string& name) {
  qent::platform::EntryStatus status;
  if (qent::platform::statusOf(name, status) == 0) return status.regular;
  return errno != ENOENT && errno != ENOTDIR;
}

// The largest file read to learn whether it holds a log; a larger one is
// taken for no log (its log goes to the crash file).
constexpr long long kLargestLogRead = 256LL * 1024 * 1024;

// Whether the file holds a JSON log, an array of records as this library
// writes them: what a log replaces there is an earlier log, never a
// timeline or a file one includes (none of which is such a text). A file
// that cannot be read is no log.
bool holdsAJsonLog(const std::string& name) {
  std::FILE* file = qent::platform::openRegularForReading(name, "rb");
  if (!file) return false;
  const long long size = qent::platform::sizeOfOpen(file);
  if (size < 0 || size > kLargestLogRead) {
    std::fclose(file);
    return false;
  }
  std::string text;
  char block[65536];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
  const bool complete = std::ferror(file) == 0;
  std::fclose(file);
  if (!complete) return false;
  const nlohmann::json records = nlohmann::json::parse(text, nullptr, false);
  if (!records.is_array()) return false;
  const auto isRecord = [](const nlohmann::json& record) {
    return record.is_object() && record.size() == 4 && record.contains("module") && record.contains("severity") &&
           record.contains("text") && record.contains("time");
  };
  return std::all_of(records.begin(), records.end(), isRecord);
}

// Why the crash log may not be written at `name`, or empty: the file is one
// of the run's inputs (a session file of that name), or it holds something
// other than a log, which a timeline the run has not read may include.
std::string crashLogRefusal(const std::vector<qent::NamedFile>& inputs, const std::string& name) {
  if (!qent::outputClashes(inputs, {{"the crash log", name}}).empty()) return "is an input of this run";
  if (regularFileAt(name) && !holdsAJsonLog(name)) return "holds no log";
  return "";
}

// The crash log's name: "qent_crash.json", or the first "qent_crash.N.json"
// it may be written at; `passedOver` says why the first name was not.
std::string crashLogName(const std::vector<qent::NamedFile>& inputs, std::string& passedOver) {
  passedOver = crashLogRefusal(inputs, kCrashLogFile);
  if (passedOver.empty()) return kCrashLogFile;
  // Each name passed over is an input or a file that exists: the loop ends.
  for (std::size_t next = 1;; ++next) {
    const std::string name = fmt::format("qent_crash.{}.json", next);
    if (crashLogRefusal(inputs, name).empty()) return name;
  }
}

}  // namespace

bool logFileIsAnInput(const AppConfiguration& configuration, const std::string& log) {
  return !log.empty() && !qent::outputClashes(configuration.runInputs(), {{"the JSON log file", log}}).empty();
}

bool mayReplaceAnUnreadFile(const std::string& file, bool timelinesRead,
                            bool (*holdsAnEarlierOutput)(const std::string& file)) {
  return !file.empty() && !timelinesRead && regularFileAt(file) && !holdsAnEarlierOutput(file);
}

bool logMayReplaceAnUnreadFile(const std::string& log, bool timelinesRead) {
  return mayReplaceAnUnreadFile(log, timelinesRead, holdsAJsonLog);
}

void keepLogOffInputs(ReportHandler& handler, const AppConfiguration& configuration, bool timelinesRead) {
  const std::string log = handler.getJsonLogFile();
  if (log.empty()) return;
  if (logFileIsAnInput(configuration, log)) {
    logToCrashFile(handler, configuration.runInputs());
  } else if (logMayReplaceAnUnreadFile(log, timelinesRead)) {
    const std::string why = "\"" + log + "\" holds no log, and the run stopped before it read its timelines, " +
                            "which may include it";
    logToCrashFile(handler, configuration.runInputs(), why);
  }
}

void logToCrashFile(ReportHandler& handler, const std::vector<qent::NamedFile>& inputs, const std::string& why) {
  std::string passedOver;
  const std::string name = crashLogName(inputs, passedOver);
  std::error_code failure;
  const std::string shown = qent::platform::absolutePath(name, failure);
  std::string reasons = why;
  if (!passedOver.empty()) {
    reasons += fmt::format("{}\"{}\" {}", reasons.empty() ? "" : "; ", kCrashLogFile, passedOver);
  }
  ReportHelper::LOG_WARN(fmt::format("The log of this run is written to \"{}\"{}, the session's log file is not used",
                                     failure ? name : shown,
                                     reasons.empty() ? std::string() : " (" + reasons + ")"),
                         "QENT", &handler);
  handler.setJsonLogFile(name);
}

}  // namespace qent_api
