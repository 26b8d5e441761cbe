#include "interface/PlanManagerEngine.h"

#include <fmt/core.h>

#include "attitude/toolkit/ToolkitVersion.h"
#include "interface/AbsTime.h"
#include "interface/AppConfiguration.h"
#include "interface/Versions.h"

PlanManagerEngine::PlanManagerEngine(ReportHandler& handler) : ReportHelper("QENT", &handler) { logStartupHeader(); }

void PlanManagerEngine::logStartupHeader() {
  logInfo(fmt::format("QENT Version {}", getQentVersion()));
  logInfo(fmt::format("HIX Version  {}", getHixVersion()));
  logInfo(fmt::format("YRK Version  {}", getYrkVersion()));
}

int PlanManagerEngine::initConfigInterface(AppConfiguration* configuration) {
  appConfig_ = configuration;
  return 0;
}

int PlanManagerEngine::validateConfiguration() {
  const sessionConfiguration_s session = appConfig_->getSessionConfig();
  // The loop adds the step to times of about 1e9 s: a step that is not
  // positive, or below the resolution of the session's times, would never
  // bring it to the end of the period.
  if (!(session.timeStep >= kTimeResolution)) {
    logError(fmt::format(" \"simulationConfiguration.timeStep\" must be at least the time resolution of {}s ({}s "
                         "given) ",
                         kTimeResolution, session.timeStep));
    return -1;
  }
  if (session.timeStep > session.outputTimeStep) {
    logError(" \"simulationConfiguration.timeStep\" cannot be bigger than \"simulationConfiguration.outputTimeStep\" ");
    logInfo(fmt::format(" \"simulationConfiguration.timeStep\" = {}s", session.timeStep));
    logInfo(fmt::format(" \"simulationConfiguration.outputTimeStep\" = {}s", session.outputTimeStep));
    return -1;
  }
  return 0;
}

int PlanManagerEngine::initSimulator(bool attitude, bool environment, bool instrument) {
  (void)environment;  // the environment engine exists only with the attitude engine
  if (attitude) {
    if (!sims::isExpectedToolkit()) {
      logWarn(fmt::format("SPICE toolkit {} found where {} is expected", sims::toolkitVersion(),
                          sims::kExpectedToolkitVersion));
    }
    logError("Attitude simulation is not available in this build: the attitude generation engine is not built yet");
    return -1;
  }
  if (instrument) {
    logError("Instrument simulation is not available in this build: the experiment engine facade is not built yet");
    return -1;
  }
  return 0;
}

std::string PlanManagerEngine::getQentVersion() { return qent::kQentVersion; }
std::string PlanManagerEngine::getHixVersion() { return qent::kHixVersion; }
std::string PlanManagerEngine::getYrkVersion() { return qent::kYrkVersion; }
