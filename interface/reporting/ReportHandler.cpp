#include "interface/reporting/ReportHandler.h"

#include "outputfile/OutputFile.h"
#include "platform/StandardStreams.h"
#include "interface/reporting/JsonText.h"
#include "interface/reporting/ReportHelper.h"

#include <cmath>
#include <cstdio>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace {

// Shared by every handler of the process: the stepped functions hand it out
// in their results and the log files are written from it.
nlohmann::json& logJson() {
  static nlohmann::json log = nlohmann::json::array();
  return log;
}

// Standard output may be closed, a full device or a pipe whose reader has
// left: the line is then lost, but a message never fails the run that reports
// it (and the handlers that report failures cannot fail in turn).
void printLine(const std::string& line) { qent::printToStandardOutput(line); }

void printMessage(const std::string& level, const std::string& module, const std::string& time,
                  const std::string& text) {
  printLine(fmt::format("{:<9} <{:<4}> {:<20} {}\n", "[" + level + "]", module, time, text));
}

}  // namespace

ReportHandler::ReportHandler() : levelNames_{"OK", "DEBUG", "INFO", "WARNING", "ERROR", "FATAL", "NONE"} {}

ReportHandler::~ReportHandler() = default;

MessageInstance::ModuleRef ReportHandler::registerModule(const std::string& name) {
  return modules_.try_emplace(name).first;
}

const std::string& ReportHandler::levelName(MessageInstance::severity_e severity) const {
  return levelNames_[severity < levelNames_.size() ? severity : MessageInstance::NONE];
}

void ReportHandler::printOnly(const std::string& level, const std::string& module, const std::string& text) {
  printMessage(level, module, "", text);
}

void ReportHandler::reportMessage(MessageInstance& record) {
  std::string timeText;
  AbsTime time = record.getTime();
  if (std::fabs(time.getSeconds()) > 1e-6) timeText = time.toString();

  const std::string moduleText = record.hasModule() ? record.getModule()->first : "NOT_SET";
  const std::string& level = levelName(record.getSeverity());
  if (steps_.inStep() && steps_.isRepeat(record, moduleText, level)) return;
  const std::string text = record.getMessageText();

  if (static_cast<int>(record.getSeverity()) >= stdOutLevel_) {
    printMessage(level, moduleText, timeText, text);
  }

  nlohmann::json entry = {{"severity", level}, {"module", moduleText}, {"time", timeText}, {"text", text}};
  logJson().push_back(entry);

  if (callback_) {
    entry["type"] = "LOGGER";
    callback_(qent::compactJson(entry));
  }
}

int ReportHandler::getLogLevelFromString(const std::string& name) const {
  for (std::size_t level = 0; level < levelNames_.size(); ++level) {
    if (levelNames_[level] == name) return static_cast<int>(level);
  }
  return -1;
}

bool ReportHandler::setStdOutLogLevel(const std::string& name) {
  stdOutLevel_ = MessageInstance::INFO;
  const int level = getLogLevelFromString(name);
  if (level < 0) return false;
  stdOutLevel_ = level;
  return true;
}

bool ReportHandler::writeJsonOutput(const std::string& path) {
  const std::string text = qent::indentedJson(logJson()) + '\n';
  // Records that could not be written stay in the log, so they still reach the
  // host through the next step result instead of being lost; the old file stays.
  const bool written = qent::writeWholeFile(
      path, text, [this](const std::string& failure) { ReportHelper::LOG_ERROR(failure, "QENT", this); });
  if (written) resetErrorJson();
  return written;
}

bool ReportHandler::finalise() { return jsonLogFile_.empty() || writeJsonOutput(jsonLogFile_); }

nlohmann::json ReportHandler::getErrorJson() {
  nlohmann::json records = logJson();
  resetErrorJson();
  return records;
}

bool ReportHandler::hasRecords() { return !logJson().empty(); }

void ReportHandler::resetErrorJson() { logJson() = nlohmann::json::array(); }

void ReportHandler::beginStep(const AbsTime& time) { steps_.beginStep(time.getSeconds()); }

void ReportHandler::endStep() { reportRepeats(steps_.endStep()); }

void ReportHandler::endSteps() { reportRepeats(steps_.endSteps()); }

void ReportHandler::reportRepeats(const std::vector<RepeatedStepMessages::Repeat>& repeats) {
  for (const RepeatedStepMessages::Repeat& repeat : repeats) {
    MessageInstance summary = repeat.first;
    AbsTime first(repeat.firstStep);
    AbsTime last(repeat.lastStep);
    summary.setTime(last);
    summary.setMessageText(fmt::format("Repeated at {} steps from {} to {}: {}", repeat.steps, first.toString(),
                                       last.toString(), repeat.first.getMessageText()));
    reportMessage(summary);
  }
}
