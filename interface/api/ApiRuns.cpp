// The runs: one-shot execution and the stepped session.
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "attitude/toolkit/ToolkitErrors.h"
#include "interface/api/ApiCallGuard.h"
#include "interface/api/ApiCallbackNeeds.h"
#include "interface/api/ApiHostCallback.h"
#include "interface/api/ApiLogFile.h"
#include "interface/api/ApiSession.h"
#include "interface/api/ApiSpiceErrorFile.h"
#include "interface/outputs/OutputSubscribers.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/reporting/ProgressReporter.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/RunFiles.h"
#include "inputfile/FilesRead.h"
#include "outputfile/FolderLock.h"
#include "inputfile/InputStamps.h"
#include "inputfile/ReadFailures.h"
#include "outputfile/OutputFile.h"
#include "platform/Utf8Paths.h"

using namespace qent_api;

namespace {

// Ends a one-shot run that did not end through an exception: an exception
// its callback threw fails it too, its log is written, and the callback it
// took is cleared.
int endRun(bool succeeded, ReportHandler& handler, RunCallback& host) {
  const bool served = host.reportThrown(handler);
  const bool logged = handler.finalise();
  host.release();
  return succeeded && served && logged ? 0 : -1;
}

// Ends a one-shot run that failed for a reason of its own.
int failRun(const std::string& text, ReportHandler& handler, RunCallback& host) {
  ReportHelper::LOG_ERROR(text, "QENT", &handler);
  return endRun(false, handler, host);
}

// The inputs a run read before its session was refused: those the session
// named and the files its readers opened (the session file among them).
std::vector<qent::NamedFile> inputsSoFar(const AppConfiguration* configuration) {
  return configuration ? configuration->runInputs() : std::vector<qent::NamedFile>{};
}

int crashRun(ReportHandler& handler, const AppConfiguration& configuration, RunCallback& host) {
  logToCrashFile(handler, inputsSoFar(&configuration));
  return endRun(false, handler, host);
}

// The host's texts; a null pointer is refused before it is read.
std::string hostText(const char* text, const char* what) {
  if (!text) throw std::invalid_argument(std::string("null ") + what);
  return text;
}

void applyLogging(ReportHandler& handler, const sessionConfiguration_s& session) {
  handler.setStdOutLogLevel(session.logging.stdOutLogLevel);
  handler.setJsonLogFile(qent::platform::utf8FromPath(session.logging.jsonLogFile));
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

// Runs a step function, one call at a time in the process, so that no
// exception reaches the host, not even one raised while the failure is being
// reported. Called from inside a run it is refused and runs nothing.
template <typename Step>
char* guardedStep(const char* name, Step step) noexcept {
  const CallGuard guard;
  if (guard.fromOtherProcess()) return otherProcessAnswer(guard, name);
  if (guard.insideRun()) return insideRunAnswer(name);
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

// Ends a one-shot run that an exception stopped: the reason is reported and
// the log written where the run's other failures write it, the crash file
// before the session was read and the session's log file after (unless it
// may not be written, keepLogOffInputs). The callback stays registered.
int abortRun(const std::string& reason, ReportHandler& handler, const AppConfiguration* configuration,
             bool sessionRead, bool timelinesRead, const RunCallback& host, const SpiceErrorFile* spiceErrors) {
  reportQuietly(fmt::format("qent_execute error: {}", reason), &handler);
  try {
    host.reportThrown(handler);
    if (!sessionRead) {
      logToCrashFile(handler, inputsSoFar(configuration));
    } else {
      keepLogOffInputs(handler, *configuration, timelinesRead);
      if (spiceErrors) spiceErrors->write(handler, *configuration, timelinesRead);
    }
    handler.finalise();
  } catch (...) {
    // The log is lost; the run's result stays the same.
  }
  return -1;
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
  RunCallback host;
  ReportHandler handler;
  if (host.taken()) handler.setOnMessageCallback(onSimulationCallBack);
  ReportHelper::LOG_ERROR("qent_execute refused: a stepped session holds the engines, end it with qent_close first",
                          "QENT", &handler);
  host.reportThrown(handler);
  host.release();
  return -1;
}

int executeSession(const char* rootPath, const char* sessionFile) {
  if (sessionHoldsEngines()) return refuseBesideSession();
  ReportHandler::resetErrorJson();
  qent::WriteFailures::reset();
  // Taken once: the run's every use of the callback goes to this one.
  RunCallback host;
  qent::FilesRead::reset();
  const qent::RunOutputs outputsOfThisRun;
  ReportHandler handler;
  if (host.taken()) handler.setOnMessageCallback(onSimulationCallBack);
  bool sessionRead = false;
  bool timelinesRead = false;
  // Released in reverse order: plan manager, then the toolkit's errors, then
  // configuration, then handler.
  std::unique_ptr<AppConfiguration> configuration;
  std::optional<SpiceErrorFile> spiceErrors;
  try {
    configuration = std::make_unique<AppConfiguration>(handler);
    const std::string sessionText = hostText(sessionFile, "session file");
    const std::string rootText = hostText(rootPath, "root path");
    if (configuration->setRootPath(rootText) < 0) return crashRun(handler, *configuration, host);
    if (configuration->readFromJsonFile(sessionText) < 0) {
      inputsReadWhole(handler);
      return crashRun(handler, *configuration, host);
    }
    const sessionConfiguration_s session = configuration->getSessionConfig();
    applyLogging(handler, session);
    sessionRead = true;
    spiceErrors.emplace();
    // The run's outputs wait under their temporary names until its answer is
    // known (its inputs compared with their stamps, its callback's exceptions
    // counted): a run that fails replaces none of them. Its log and its
    // SPICE error file are the record of that answer, written after.
    qent::HeldOutputs held;
    // The subscribers outlive the plan manager that calls them.
    OutputSubscriberList subscribers;
    auto plm = std::make_unique<PlanManagerEngine>(handler);
    // A run that fails from here on drops what its engines wrote (those
    // released first, since they write their last files as they go), writes
    // its log to the session's log file when that may be written, else to
    // the crash file, and the toolkit's errors to its SPICE error file first.
    // A callback that threw is the reason, which its ERROR gives.
    const auto fail = [&](const std::string& text) {
      plm.reset();
      // An input read in part is the likely cause of what failed: named.
      inputsReadWhole(handler);
      dropHeldOutputs(held, handler);
      keepLogOffInputs(handler, *configuration, timelinesRead);
      spiceErrors->write(handler, *configuration, timelinesRead);
      if (host.threw()) return endRun(false, handler, host);
      return failRun(text, handler, host);
    };
    plm->initConfigInterface(configuration.get());
    if (plm->validateConfiguration() < 0) return fail("Error validating configuration...");
    if (!host.taken()) {
      const std::string refusal = missingCallbackRefusal(session);
      if (!refusal.empty()) return fail(refusal);
    }
    if (host.taken()) {
      plm->setExternalContraintCallback(onSimulationCallBack);
      plm->setStopRequest(runCallbackThrew);
    }
    if (plm->initSimulator(session.attitudeSimulationConfigured, session.attitudeSimulationConfigured,
                           session.instrumentSimulationConfigured) < 0 ||
        host.threw()) {
      return fail("Error initialising simulator...");
    }
    ProgressReporter progress(handler.getStdOutLogLevel() < static_cast<int>(MessageInstance::WARNING), 100);
    if (plm->loadTimelines(&progress) < 0 || host.threw()) {
      timelinesRead = plm->timelinesRead();
      return fail("Error loading timelines...");
    }
    timelinesRead = true;
    attachOutputSubscribers(*configuration, *plm, handler, sessionText, host.taken() ? onSimulationCallBack : nullptr,
                            subscribers);
    if (plm->executeTimeline() < 0 || host.threw()) {
      return fail("PlanManagerEngine: Error while executing timeline.");
    }
    if (session.attitudeSimulationConfigured) plm->writeOuputFiles();
    // The engines write their last files (the experiment engine's event file) as they go.
    plm.reset();
    const bool unchanged = inputsUnchanged(handler);
    settleHeldOutputs(held, unchanged && !host.threw(), handler);
    spiceErrors->write(handler, *configuration, timelinesRead);
    return endRun(outputsWritten(handler) && unchanged, handler, host);
  } catch (const std::exception& e) {
    return abortRun(e.what(), handler, configuration.get(), sessionRead, timelinesRead, host,
                    spiceErrors ? &*spiceErrors : nullptr);
  } catch (...) {
    return abortRun("unknown exception", handler, configuration.get(), sessionRead, timelinesRead, host,
                    spiceErrors ? &*spiceErrors : nullptr);
  }
}

namespace {

void reportExportRefusals(const std::vector<std::string>& clashes, ReportHandler& handler) {
  for (const std::string& clash : clashes) {
    ReportHelper::LOG_ERROR("qent_writeFiles refused: " + clash, "QENT", &handler);
  }
}

}  // namespace

// An export of a plan no execution made whole (none ran yet, or the last one
// answered false: a refused timeline leaves an empty or partial plan) would
// replace a good export with an empty one and answer true; the files stay.
std::string noPlanToExport(StepSession::Execution last) {
  switch (last) {
    case StepSession::Execution::succeeded:
      return "";
    case StepSession::Execution::none:
      return "qent_writeFiles refused: no qent_executeStep has run in this session, so there is no plan to export; "
             "the files are left as they are";
    case StepSession::Execution::failed:
      break;
  }
  return "qent_writeFiles refused: the last qent_executeStep failed, so the plan it left is not one to export; the "
         "files are left as they are";
}

// The export's two files are named from a known folder: "C:a.json" is a file
// in the current folder the process keeps for C:, which the host may not know
// either (from another drive, the root of C:), refused as a session's folders
// must be given with their root; and neither is a device that takes no file
// ("COM1") nor a folder's lock file. Told from the names alone, for both,
// before anything (the folders' locks included) touches either folder.
bool exportNamesMayBeWritten(const std::string& first, const std::string& second, ReportHandler& handler) {
  const std::vector<std::string> clashes =
      qent::outputNameRefusals({{"the first file", first}, {"the second file", second}});
  reportExportRefusals(clashes, handler);
  return clashes.empty();
}

// The export's two files may replace no input of the session, no file its
// readers opened, none of the outputs it and its engines write, and not each
// other; each clash is reported.
bool exportReplacesNothing(const AppConfiguration& configuration, PlanManagerEngine& plm, const std::string& first,
                           const std::string& second, ReportHandler& handler) {
  const std::vector<qent::NamedFile> exported = {{"the first file", first}, {"the second file", second}};
  const std::vector<std::string> clashes = qent::outputClashes(configuration.runInputs(), exported, plm.runOutputs());
  reportExportRefusals(clashes, handler);
  return clashes.empty();
}

// The answer of a call that writes files: counted before the log is handed
// out, so that the count goes with it.
char* answerOfWrites(ReportHandler& logger) {
  const bool written = outputsWritten(logger);
  return stepResult(written, ReportHandler::getErrorJson());
}

}  // namespace

extern "C" {

int qent_execute(const char* rootPath, const char* sessionFile) {
  const CallGuard guard;
  if (guard.fromOtherProcess()) {
    reportOtherProcess(guard, "qent_execute");
    return -1;
  }
  if (guard.insideRun()) {
    reportInsideRun("qent_execute");
    return -1;
  }
  try {
    return executeSession(rootPath, sessionFile);
  } catch (...) {
    // Even the handler could not be made: nothing can be reported.
    return -1;
  }
}

char* qent_initStep(const char* rootPath, const char* sessionFile) {
  return guardedStep("qent_initStep", [&]() -> char* {
    ReportHandler::resetErrorJson();
    StepSession& globals = session();
    if (globals.logger) {
      ReportHelper::LOG_ERROR("QENT already initialised", "QENT", globals.logger);
      return stepResult(false, ReportHandler::getErrorJson());
    }
    const std::string rootText = hostText(rootPath, "root path");
    const std::string sessionText = hostText(sessionFile, "session file");
    // The session's inputs are what its readers open from now on.
    qent::FilesRead::reset();
    globals.logger = new ReportHandler();
    CallGuard::sessionOpened();
    globals.plm = new PlanManagerEngine(*globals.logger);
    globals.appConfig = new AppConfiguration(*globals.logger);
    // An input the session read in part fails it, whatever its readers made of it.
    const auto answer = [&globals](bool ok) {
      const bool readWhole = inputsReadWhole(*globals.logger);
      return stepResult(ok && readWhole, ReportHandler::getErrorJson());
    };
    if (globals.appConfig->setRootPath(rootText) < 0) return answer(false);
    if (globals.appConfig->readFromJsonFile(sessionText) < 0) return answer(false);
    const sessionConfiguration_s config = globals.appConfig->getSessionConfig();
    applyLogging(*globals.logger, config);
    globals.spiceErrors = new SpiceErrorFile();
    globals.plm->initConfigInterface(globals.appConfig);
    if (globals.plm->validateConfiguration() < 0) return answer(false);
    // The session runs without the host callback and without output
    // subscribers: what of it reports there is named, never dropped silently.
    for (const std::string& unused : steppedSessionUnused(config)) {
      ReportHelper::LOG_WARN(unused, "QENT", globals.logger);
    }
    if (globals.plm->initSimulator(config.attitudeSimulationConfigured, config.attitudeSimulationConfigured, true) <
        0) {
      return answer(false);
    }
    if (!qent::ReadFailures::all().empty()) return answer(false);
    globals.ready = true;
    return answer(true);
  });
}

char* qent_executeStep() {
  return guardedStep("qent_executeStep", []() -> char* {
    StepSession& globals = session();
    if (!globals.logger) return notInitialisedAnswer();
    if (!globals.ready) return notSetUpAnswer();
    // Until this execution answers true the plan manager holds no plan to export.
    globals.lastExecution = StepSession::Execution::failed;
    // Every execution runs the period afresh: an error a failed one left
    // pending in the toolkit is not this one's.
    sims::resetToolkitError();
    qent::WriteFailures::reset();
    // What the session read at its initialisation alone is kept in memory;
    // what this execution reads is this call's.
    qent::InputStamps::newReading();
    qent::ReadFailures::reset();
    const qent::RunOutputs outputsOfThisRun;
    // Its outputs are put in place once its answer is known.
    qent::HeldOutputs held;
    const auto answer = [&globals, &held](bool ok) {
      if (ok) globals.lastExecution = StepSession::Execution::succeeded;
      if (!ok) dropHeldOutputs(held, *globals.logger);
      return stepResult(ok, ReportHandler::getErrorJson());
    };
    if (globals.plm->loadTimelines(nullptr) < 0) {
      // The session's end writes no log over a file the session reads.
      if (logFileIsAnInput(*globals.appConfig, globals.logger->getJsonLogFile())) globals.logger->setJsonLogFile("");
      // A timeline read in part is the likely cause: named.
      inputsReadWhole(*globals.logger);
      return answer(false);
    }
    if (globals.plm->executeTimeline() < 0) {
      inputsReadWhole(*globals.logger);
      return answer(false);
    }
    if (globals.appConfig->getSessionConfig().attitudeSimulationConfigured) globals.plm->writeOuputFiles();
    const bool unchanged = inputsUnchanged(*globals.logger);
    settleHeldOutputs(held, unchanged, *globals.logger);
    return answer(outputsWritten(*globals.logger) && unchanged);
  });
}

char* qent_writeFiles(const char* firstPath, const char* secondPath) {
  return guardedStep("qent_writeFiles", [&]() -> char* {
    StepSession& globals = session();
    if (!globals.logger) return notInitialisedAnswer();
    if (!globals.ready) return notSetUpAnswer();
    const std::string first = hostText(firstPath, "first output file");
    const std::string second = hostText(secondPath, "second output file");
    if (const std::string refusal = noPlanToExport(globals.lastExecution); !refusal.empty()) {
      ReportHelper::LOG_ERROR(refusal, "QENT", globals.logger);
      return stepResult(false, ReportHandler::getErrorJson());
    }
    qent::WriteFailures::reset();
    const qent::RunOutputs outputsOfThisCall;
    ReportHandler* logger = globals.logger;
    const qent::WriteReporter report = [logger](const std::string& text) {
      ReportHelper::LOG_ERROR(text, "QENT", logger);
    };
    const qent::LockWaitNotice waiting = [logger](const std::string& folder) {
      ReportHelper("QENT", logger).logInfo("Waiting for the output folder \"" + folder +
                                           "\": it is locked (by this process or another)");
    };
    if (const std::string problem = qent::folderLockWaitProblem(); !problem.empty()) {
      ReportHelper::LOG_WARN(problem, "QENT", logger);
    }
    // Another writer of the folder waits from before the first look at the
    // files to their commit.
    if (!exportNamesMayBeWritten(first, second, *logger)) return stepResult(false, ReportHandler::getErrorJson());
    qent::FolderLocks exportFolders;
    if (!qent::lockGroupFolders({first, second}, exportFolders, report, waiting)) return answerOfWrites(*logger);
    if (!exportReplacesNothing(*globals.appConfig, *globals.plm, first, second, *globals.logger)) {
      return stepResult(false, ReportHandler::getErrorJson());
    }
    globals.exported = {first, second};
    // Each file replaces an old one only once both are written whole; one
    // that cannot be written is reported with the system's reason, keeps the
    // other as it was, and fails the answer.
    qent::OutputFile jsonFile(first, report);
    qent::OutputFile summary(second, report);
    globals.plm->exportJsonTimeline(jsonFile.stream(), summary.stream());
    const qent::WriteReporter recovered = [logger](const std::string& text) { ReportHelper::LOG_WARN(text, "QENT", logger); };
    qent::commitTogether({jsonFile, summary}, {waiting, {}, recovered});
    return answerOfWrites(*logger);
  });
}

}  // extern "C"
