// The runs: one-shot execution and the stepped session.
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <stdexcept>

#include "attitude/toolkit/ToolkitErrors.h"
#include "interface/api/ApiSession.h"
#include "interface/outputs/OutputSubscribers.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/reporting/ProgressReporter.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"

using namespace qent_api;

namespace {

const char* const kCrashLogFile = "qent_crash.json";

// Ends a one-shot run that failed for a reason of its own.
int failRun(const std::string& text, ReportHandler& handler) {
  ReportHelper::LOG_ERROR(text, "QENT", &handler);
  handler.finalise();
  callback() = nullptr;
  return -1;
}

int crashRun(ReportHandler& handler) {
  handler.setJsonLogFile(kCrashLogFile);
  handler.finalise();
  callback() = nullptr;
  return -1;
}

// The host's texts; a null pointer is refused before it is read.
std::string hostText(const char* text, const char* what) {
  if (!text) throw std::invalid_argument(std::string("null ") + what);
  return text;
}

void applyLogging(ReportHandler& handler, const sessionConfiguration_s& session) {
  handler.setStdOutLogLevel(session.logging.stdOutLogLevel);
  handler.setJsonLogFile(session.logging.jsonLogFile.string());
}

// The answer of a step function after an initialisation that answered false:
// the engines are set up in part or not at all, so nothing is run on them.
char* notSetUpAnswer() {
  ReportHelper::LOG_ERROR("QENT initialisation failed, end the session with qent_close before initialising again",
                          "QENT", session().logger);
  return stepResult(false, ReportHandler::getErrorJson());
}

// The answer of a step whose callee threw: the reason is reported through the
// session's handler (or a temporary one) and the step answers false.
char* failedStep(const char* name, const std::string& reason) {
  reportQuietly(fmt::format("{} error: {}", name, reason), session().logger);
  return stepResult(false, ReportHandler::getErrorJson());
}

// Runs a step function so that no exception reaches the host, not even one
// raised while the failure is being reported.
template <typename Step>
char* guardedStep(const char* name, Step step) noexcept {
  std::string reason;
  try {
    return step();
  } catch (const std::exception& e) {
    try {
      reason = e.what();
    } catch (...) {
    }
  } catch (...) {
  }
  try {
    return failedStep(name, reason.empty() ? std::string("unknown exception") : reason);
  } catch (...) {
    return lastResortAnswer();
  }
}

// The engines' state is process-wide (the experiment engine's core and
// singletons, the toolkit's kernel pool): a run beside a session that holds
// engines would release what the session still uses.
bool sessionHoldsEngines() {
  PlanManagerEngine* plm = session().plm;
  return plm && (plm->getAge() || plm->getIse());
}

// A one-shot run refused beside a session: the session and the log it has not
// handed out yet stay as they are; the reason goes where the run's messages go.
int refuseBesideSession() {
  ReportHandler handler;
  if (callback()) handler.setOnMessageCallback(onSimulationCallBack);
  ReportHelper::LOG_ERROR("qent_execute refused: a stepped session holds the engines, end it with qent_close first",
                          "QENT", &handler);
  callback() = nullptr;
  return -1;
}

int executeSession(const char* rootPath, const char* sessionFile) {
  if (sessionHoldsEngines()) return refuseBesideSession();
  ReportHandler::resetErrorJson();
  ReportHandler handler;
  if (callback()) handler.setOnMessageCallback(onSimulationCallBack);
  try {
    // Released in reverse order: plan manager, then configuration, then handler.
    auto configuration = std::make_unique<AppConfiguration>(handler);
    const std::string sessionText = hostText(sessionFile, "session file");
    const std::string rootText = hostText(rootPath, "root path");
    if (configuration->setRootPath(rootText) < 0) return crashRun(handler);
    if (configuration->readFromJsonFile(sessionText) < 0) return crashRun(handler);
    const sessionConfiguration_s session = configuration->getSessionConfig();
    applyLogging(handler, session);

    // The subscribers outlive the plan manager that calls them.
    OutputSubscriberList subscribers;
    auto plm = std::make_unique<PlanManagerEngine>(handler);
    plm->initConfigInterface(configuration.get());
    if (plm->validateConfiguration() < 0) return failRun("Error validating configuration...", handler);
    if (callback()) plm->setExternalContraintCallback(onSimulationCallBack);
    if (plm->initSimulator(session.attitudeSimulationConfigured, session.attitudeSimulationConfigured,
                           session.instrumentSimulationConfigured) < 0) {
      return failRun("Error initialising simulator...", handler);
    }
    ProgressReporter progress(handler.getStdOutLogLevel() < static_cast<int>(MessageInstance::WARNING), 100);
    if (plm->loadTimelines(&progress) < 0) return failRun("Error loading timelines...", handler);
    attachOutputSubscribers(*configuration, *plm, handler, sessionText, callback() ? onSimulationCallBack : nullptr,
                            subscribers);
    if (plm->executeTimeline() < 0) return failRun("PlanManagerEngine: Error while executing timeline.", handler);
    if (session.attitudeSimulationConfigured) plm->writeOuputFiles();
    handler.finalise();
    callback() = nullptr;
    return 0;
  } catch (const std::exception& e) {
    reportQuietly(fmt::format("qent_execute error: {}", e.what()), &handler);
    return -1;
  } catch (...) {
    reportQuietly("qent_execute error: unknown exception", &handler);
    return -1;
  }
}

}  // namespace

extern "C" {

int qent_execute(const char* rootPath, const char* sessionFile) {
  prepareEnv();
  try {
    return executeSession(rootPath, sessionFile);
  } catch (...) {
    // Even the handler could not be made: nothing can be reported.
    return -1;
  }
}

char* qent_initStep(const char* rootPath, const char* sessionFile) {
  prepareEnv();
  return guardedStep("qent_initStep", [&]() -> char* {
    ReportHandler::resetErrorJson();
    StepSession& globals = session();
    if (globals.logger) {
      ReportHelper::LOG_ERROR("QENT already initialised", "QENT", globals.logger);
      return stepResult(false, ReportHandler::getErrorJson());
    }
    const std::string rootText = hostText(rootPath, "root path");
    const std::string sessionText = hostText(sessionFile, "session file");
    globals.logger = new ReportHandler();
    globals.plm = new PlanManagerEngine(*globals.logger);
    globals.appConfig = new AppConfiguration(*globals.logger);
    const auto answer = [](bool ok) { return stepResult(ok, ReportHandler::getErrorJson()); };
    if (globals.appConfig->setRootPath(rootText) < 0) return answer(false);
    if (globals.appConfig->readFromJsonFile(sessionText) < 0) return answer(false);
    const sessionConfiguration_s config = globals.appConfig->getSessionConfig();
    applyLogging(*globals.logger, config);
    globals.plm->initConfigInterface(globals.appConfig);
    if (globals.plm->validateConfiguration() < 0) return answer(false);
    if (globals.plm->initSimulator(config.attitudeSimulationConfigured, config.attitudeSimulationConfigured, true) <
        0) {
      return answer(false);
    }
    globals.ready = true;
    return answer(true);
  });
}

char* qent_executeStep() {
  prepareEnv();
  return guardedStep("qent_executeStep", []() -> char* {
    StepSession& globals = session();
    if (!globals.logger) return notInitialisedAnswer();
    if (!globals.ready) return notSetUpAnswer();
    const auto answer = [](bool ok) { return stepResult(ok, ReportHandler::getErrorJson()); };
    // Every execution runs the period afresh: an error a failed one left
    // pending in the toolkit is not this one's.
    sims::resetToolkitError();
    if (globals.plm->loadTimelines(nullptr) < 0) return answer(false);
    if (globals.plm->executeTimeline() < 0) return answer(false);
    if (globals.appConfig->getSessionConfig().attitudeSimulationConfigured) globals.plm->writeOuputFiles();
    return answer(true);
  });
}

char* qent_writeFiles(const char* firstPath, const char* secondPath) {
  prepareEnv();
  return guardedStep("qent_writeFiles", [&]() -> char* {
    StepSession& globals = session();
    if (!globals.logger) return notInitialisedAnswer();
    if (!globals.ready) return notSetUpAnswer();
    const std::string first = hostText(firstPath, "first output file");
    const std::string second = hostText(secondPath, "second output file");
    // A file that cannot be opened receives nothing; the answer stays true.
    std::ofstream jsonFile(first, std::ios::out | std::ios::trunc);
    std::ofstream summary(second, std::ios::out | std::ios::trunc);
    globals.plm->exportJsonTimeline(jsonFile, summary);
    jsonFile.close();
    summary.close();
    return stepResult(true, ReportHandler::getErrorJson());
  });
}

}  // extern "C"
