// Exported boundary: session globals, results, callback relay, versions,
// JSON log, session end, and the refusal of calls made from inside a run.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "attitude/hix/HIX.h"
#include "attitude/spice/SPICEWrapper.h"
#include "interface/api/ApiCallGuard.h"
#include "interface/api/ApiHostCallback.h"
#include "interface/api/ApiLogFile.h"
#include "interface/api/ApiSession.h"
#include "interface/api/ApiSpiceErrorFile.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/reporting/JsonText.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/RunFiles.h"
#include "platform/CallLocale.h"
#include "inputfile/InputStamps.h"
#include "inputfile/ReadFailures.h"
#include "outputfile/OutputFile.h"
#include "platform/StandardStreams.h"

namespace {
// Built when the library loads: from then on a failing toolkit routine leaves
// an error to read instead of ending the host process, and every attitude
// module built reaches the toolkit through it.
[[maybe_unused]] const bool g_spiceWrapperRegistered = [] {
  sims::HIX::setSPICEWrapperIF(&sims::spiceWrapperInstance());
  return true;
}();
}  // namespace

namespace qent_api {

StepSession& session() {
  static StepSession globals;
  return globals;
}

char* allocateCharFromStr(const std::string& text) {
  char* block = static_cast<char*>(std::malloc(text.size() + 1));
  if (!block) {
    qent::standardOutput() << "{allocateCharFromStr} Internal Error please report to the development team" << std::endl;
    return nullptr;
  }
  std::memcpy(block, text.c_str(), text.size() + 1);
  return block;
}

std::string JSON_stringyfy(bool isSuccessfull, const nlohmann::json& log) {
  const nlohmann::json result = {{"isSuccessfull", isSuccessfull}, {"log", log}};
  return qent::compactJson(result);
}

char* stepResult(bool isSuccessfull, const nlohmann::json& log) {
  return strdup(JSON_stringyfy(isSuccessfull, log).c_str());
}

void reportQuietly(const std::string& text, ReportHandler* handler) noexcept {
  try {
    if (handler) {
      ReportHelper::LOG_ERROR(text, "QENT", handler);
    } else {
      ReportHandler temporary;
      ReportHelper::LOG_ERROR(text, "QENT", &temporary);
    }
  } catch (...) {
    // Reporting itself failed (no memory, say): the caller's answer says enough.
  }
}

bool outputsWritten(ReportHandler& handler) {
  const std::size_t failed = qent::WriteFailures::count();
  if (failed == 0) return true;
  ReportHelper::LOG_ERROR(fmt::format("{} output file(s) could not be written", failed), "QENT", &handler);
  return false;
}

bool inputsReadWhole(ReportHandler& handler) {
  const std::vector<std::string> failures = qent::ReadFailures::all();
  for (const std::string& failure : failures) ReportHelper::LOG_ERROR(failure, "QENT", &handler);
  return failures.empty();
}

bool inputsUnchanged(ReportHandler& handler) {
  const bool readWhole = inputsReadWhole(handler);
  // What a stepped session read at its initialisation alone is in memory:
  // its change is told, and changes nothing of this call's results.
  for (const std::string& change : qent::InputStamps::keptChanges()) {
    ReportHelper::LOG_WARN("An input read when the session was initialised changed since; the session goes on with "
                           "what it read then: " + change,
                           "QENT", &handler);
  }
  const std::vector<std::string> changes = qent::InputStamps::changes();
  for (const std::string& change : changes) {
    ReportHelper::LOG_ERROR("An input changed during the run, whose results may then hold parts of it from before "
                            "and after the change: " + change,
                            "QENT", &handler);
  }
  return changes.empty() && readWhole;
}

void dropHeldOutputs(qent::HeldOutputs& held, ReportHandler& handler) {
  const std::vector<std::string> dropped = held.drop();
  if (dropped.empty()) return;
  // The writers told each of these as generated or overwritten when they
  // finished it: the log of a failed call says that none of them is.
  std::string names;
  for (const std::string& target : dropped) names += (names.empty() ? "\"" : ", \"") + target + "\"";
  ReportHelper("QENT", &handler)
      .logInfo(fmt::format("The call fails, so the {} output file(s) it wrote are not put in place: each keeps its "
                           "previous file, whatever a line above says of it: {}",
                           dropped.size(), names));
}

void settleHeldOutputs(qent::HeldOutputs& held, bool answerAllows, ReportHandler& handler) {
  if (!answerAllows) {
    dropHeldOutputs(held, handler);
    return;
  }
  held.putInPlace([&handler](const std::string& text) { ReportHelper::LOG_ERROR(text, "QENT", &handler); });
}

namespace {

std::string insideRunText(const char* name) {
  return fmt::format("{} refused: called from inside a run (from the host callback); the run goes on without it",
                     name);
}

// The step result of a refused call: false and the refusal's one record.
char* refusedAnswer(const std::string& text) {
  const nlohmann::json record = {{"severity", "ERROR"}, {"module", "QENT"}, {"time", ""}, {"text", text}};
  return stepResult(false, nlohmann::json::array({record}));
}

}  // namespace

void reportInsideRun(const char* name) noexcept {
  try {
    reportQuietly(insideRunText(name), nullptr);
  } catch (...) {
    // No memory for the text: the answer says enough.
  }
}

char* insideRunAnswer(const char* name) noexcept {
  try {
    reportInsideRun(name);
    return refusedAnswer(insideRunText(name));
  } catch (...) {
    return lastResortAnswer();
  }
}

void reportOtherProcess(const CallGuard& guard, const char* name) noexcept {
  try {
    ReportHandler::printOnly("ERROR", "QENT", guard.refusal(name));
  } catch (...) {
    // No memory for the text: the answer says enough.
  }
}

char* otherProcessAnswer(const CallGuard& guard, const char* name) noexcept {
  try {
    reportOtherProcess(guard, name);
    return refusedAnswer(guard.refusal(name));
  } catch (...) {
    return lastResortAnswer();
  }
}

char* lastResortAnswer() noexcept { return strdup(R"({"isSuccessfull":false,"log":[]})"); }

char* versionText(std::string (*getter)()) noexcept {
  // As every other export's: the C locale of the library's texts.
  const qent::CallLocale locale;
  try {
    return allocateCharFromStr(getter());
  } catch (...) {
    return nullptr;
  }
}

char* notInitialisedAnswer() {
  {
    ReportHandler temporary;
    ReportHelper::LOG_ERROR("QENT not initialised", "QENT", &temporary);
  }
  return stepResult(false, nlohmann::json{{"ERROR", "QENT not initialised"}});
}

}  // namespace qent_api

using namespace qent_api;

namespace {

// The log file may replace no input of the session, no file its readers
// opened, none of the outputs it and its engines write and neither file of
// the last export; each clash is reported. Nor may it replace a file that
// holds no log before the session has read its timelines, which may include
// that file.
bool jsonLogReplacesNothing(const std::string& file) {
  StepSession& globals = session();
  std::vector<qent::NamedFile> written;
  if (globals.plm) written = globals.plm->runOutputs();
  for (const std::string& exported : globals.exported) written.push_back({"a file of qent_writeFiles", exported});
  const std::vector<qent::NamedFile> read =
      globals.appConfig ? globals.appConfig->runInputs() : std::vector<qent::NamedFile>{};
  const std::vector<std::string> clashes = qent::outputClashes(read, {{"the JSON log file", file}}, written);
  for (const std::string& clash : clashes) {
    ReportHelper::LOG_ERROR("qent_writeJsonLog refused: " + clash, "QENT", globals.logger);
  }
  if (!clashes.empty()) return false;
  if (logMayReplaceAnUnreadFile(file, globals.plm && globals.plm->timelinesRead())) {
    ReportHelper::LOG_ERROR("qent_writeJsonLog refused: the JSON log file holds no log, and the session has not read "
                            "its timelines, which may include it: " + file,
                            "QENT", globals.logger);
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

int qent_writeJsonLog(const char* path) {
  const CallGuard guard;
  if (guard.fromOtherProcess()) {
    reportOtherProcess(guard, "qent_writeJsonLog");
    return -1;
  }
  // The running run's log is the process-wide one and its inputs and outputs
  // are not the session's: a log written from its callback could take the
  // run's records out of the run's own log file, or replace a file it reads.
  if (guard.insideRun()) {
    reportInsideRun("qent_writeJsonLog");
    return -1;
  }
  ReportHandler* logger = session().logger;
  if (!logger) return 0;
  try {
    if (!path) throw std::invalid_argument("null JSON log file");
    if (!jsonLogReplacesNothing(path)) return -1;
    // Every record went out with an answer: the file stays as it is, for the
    // host to write the records it took (qent-host writes its log once).
    if (!ReportHandler::hasRecords()) return 0;
    return logger->writeJsonOutput(path) ? 0 : -1;
  } catch (const std::exception& e) {
    reportQuietly(std::string("qent_writeJsonLog error: ") + e.what(), logger);
  } catch (...) {
    reportQuietly("qent_writeJsonLog error: unknown exception", logger);
  }
  return -1;
}

int qent_close() {
  const CallGuard guard;
  if (guard.fromOtherProcess()) {
    reportOtherProcess(guard, "qent_close");
    return -1;
  }
  if (guard.insideRun()) {
    reportInsideRun("qent_close");
    return -1;
  }
  StepSession& globals = session();
  if (!globals.logger) return 0;
  bool complete = false;
  try {
    // The engines write their last files as they are released (the
    // experiment engine's output event file): what they could not write is
    // counted and logged before the log itself is written, and fails the call.
    qent::WriteFailures::reset();
    const qent::RunOutputs outputsOfTheEnd;
    // Decided while the plan manager still says whether the timelines were read.
    const bool timelinesRead = globals.plm && globals.plm->timelinesRead();
    if (globals.appConfig) keepLogOffInputs(*globals.logger, *globals.appConfig, timelinesRead);
    delete globals.plm;
    globals.plm = nullptr;
    // The session's toolkit errors, its engines' last included, before its log.
    if (globals.spiceErrors) globals.spiceErrors->write(*globals.logger, *globals.appConfig, timelinesRead);
    const bool written = outputsWritten(*globals.logger);
    complete = globals.logger->finalise() && written;
  } catch (const std::exception& e) {
    reportQuietly(std::string("qent_close error: ") + e.what(), globals.logger);
  } catch (...) {
    reportQuietly("qent_close error: unknown exception", globals.logger);
  }
  // The session ends whatever failed: nothing reports through the handler
  // once the engines are gone.
  delete globals.plm;
  delete globals.spiceErrors;
  delete globals.appConfig;
  delete globals.logger;
  globals = StepSession{};
  CallGuard::sessionEnded();
  return complete ? 0 : -1;
}

char* qent_getHixVersion() {
  return versionText(PlanManagerEngine::getHixVersion);
}

char* qent_getAppVersion() {
  return versionText(PlanManagerEngine::getQentVersion);
}

char* qent_getYrkVersion() {
  return versionText(PlanManagerEngine::getYrkVersion);
}

void setCallBack(QentCallback hostCallback) { registeredCallback() = hostCallback; }

}  // extern "C"
