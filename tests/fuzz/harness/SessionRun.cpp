#include "tests/fuzz/harness/SessionRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "interface/planmanager/EngineFactory.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "tests/fuzz/harness/Workspace.h"
#include "tests/support/TextFiles.h"

namespace qent_fuzz {

namespace {

// A quiet handler with an empty process-wide record; QENT_FUZZ_LOG names a
// level ("INFO", "ERROR", ...) to print the run's messages from, for a look at
// what a reader says about an input.
struct QuietHandler {
  QuietHandler() {
    ReportHandler::resetErrorJson();
    const char* level = std::getenv("QENT_FUZZ_LOG");
    handler.setStdOutLogLevel(level != nullptr ? level : "NONE");
  }
  ~QuietHandler() { ReportHandler::resetErrorJson(); }
  // True when the steps succeeded and the record holds no error or fatal
  // message; the first such message is printed, for a seed that must load.
  bool clean(bool stepsSucceeded) const {
    for (const nlohmann::json& entry : ReportHandler::getErrorJson()) {
      const std::string severity = entry.value("severity", "");
      if (severity != "ERROR" && severity != "FATAL") continue;
      if (std::getenv("QENT_FUZZ_LOG") == nullptr)
        std::printf("  %s %s\n", severity.c_str(), entry.value("text", "").c_str());
      return false;
    }
    return stepsSucceeded;
  }
  ReportHandler handler;
};

void writeDemoSession(const std::string& engineLeftOut, const nlohmann::json& inputs) {
  nlohmann::json session =
      nlohmann::json::parse(qent_test::readText(std::string(QENT_SOURCE_DIR) + "/examples/demo/session.json"));
  nlohmann::json& configuration = session["sessionConfiguration"];
  configuration.erase(engineLeftOut);
  configuration["inputFiles"] = inputs;
  configuration["outputFiles"] = {{"baselineRelPath", "output"}, {"simOutputFilesPath", "yrk"}};
  configuration["logging"] = {{"stdOutLogLevel", "NONE"}};
  std::filesystem::create_directories(workspace() / "output" / "yrk");
  qent_test::writeText((workspace() / "session.json").string(), session.dump(2));
}

}  // namespace

void writeAttitudeSession(const std::string& timelineKey, const std::string& timeline) {
  writeDemoSession("instrumentSimulationConfiguration", {{"baselineRelPath", "attitude"}, {timelineKey, timeline}});
}

void writeExperimentSession(const std::string& timeline, const std::string& observations,
                            const std::string& events) {
  writeDemoSession("attitudeSimulationConfiguration",
                   {{"baselineRelPath", "instrument"},
                    {"segmentTimelineFilePath", timeline},
                    {"eventTimelineFilePath", events},
                    {"modellingConfiguration",
                     {{"edfFileName", "instrument.edf"}, {"observationDefFileName", observations}}}});
}

bool runSession(const std::filesystem::path& root, const std::filesystem::path& sessionFile,
                const EngineFactory& factory) {
  QuietHandler quiet;
  // Released in reverse order, as a run releases them: plan manager, then configuration.
  AppConfiguration configuration(quiet.handler);
  if (configuration.setRootPath(root.string()) < 0 || configuration.readFromJsonFile(sessionFile.string()) < 0)
    return quiet.clean(false);
  const sessionConfiguration_s session = configuration.getSessionConfig();
  PlanManagerEngine planManager(quiet.handler, factory);
  planManager.initConfigInterface(&configuration);
  if (planManager.validateConfiguration() < 0) return quiet.clean(false);
  if (planManager.initSimulator(session.attitudeSimulationConfigured, session.attitudeSimulationConfigured,
                                session.instrumentSimulationConfigured) < 0) {
    return quiet.clean(false);
  }
  return quiet.clean(planManager.loadTimelines(nullptr) >= 0);
}

bool readSession(const std::filesystem::path& root, const std::filesystem::path& sessionFile) {
  QuietHandler quiet;
  AppConfiguration configuration(quiet.handler);
  if (configuration.setRootPath(root.string()) < 0 || configuration.readFromJsonFile(sessionFile.string()) < 0)
    return quiet.clean(false);
  PlanManagerEngine planManager(quiet.handler);
  planManager.initConfigInterface(&configuration);
  return quiet.clean(planManager.validateConfiguration() >= 0);
}

}  // namespace qent_fuzz
