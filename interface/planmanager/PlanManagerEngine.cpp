#include "interface/planmanager/PlanManagerEngine.h"

#include <fmt/core.h>

#include "attitude/toolkit/ToolkitVersion.h"
#include "interface/engines/environment/EclipseExtEventsProvider.h"
#include "interface/engines/interfaces/AttitudeEngine.h"
#include "interface/engines/interfaces/EnvironmentEngine.h"
#include "interface/planmanager/Versions.h"
#include "interface/session/AppConfiguration.h"

PlanManagerEngine::PlanManagerEngine(ReportHandler& handler, const EngineFactory& factory)
    : ReportHelper("QENT", &handler), factory_(factory) {
  logStartupHeader();
}

PlanManagerEngine::~PlanManagerEngine() {
  appConfig_ = nullptr;
  // The environment engine refers to the eclipse providers, the attitude
  // engine to the solar-array model: each goes before what it refers to.
  ese_.reset();
  eclipseProviders_.clear();
  age_.reset();
  solarArrays_.reset();
  ise_.reset();
}

void PlanManagerEngine::logStartupHeader() {
  logInfo(fmt::format("QENT Version {}", getQentVersion()));
  logInfo(fmt::format("HIX Version  {}", getHixVersion()));
  logInfo(fmt::format("YRK Version  {}", getYrkVersion()));
}

int PlanManagerEngine::initConfigInterface(AppConfiguration* configuration) {
  appConfig_ = configuration;
  return 0;
}

bool PlanManagerEngine::hasSession() {
  if (appConfig_) return true;
  logError("The plan manager has no session: the session was not set up");
  return false;
}

bool PlanManagerEngine::enginesSetUp() {
  if (!setUpFailed_) return true;
  logError("The engines were not set up: their initialisation failed");
  return false;
}

int PlanManagerEngine::validateConfiguration() {
  if (!hasSession()) return -1;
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
  if (!hasSession()) return -1;
  setUpFailed_ = true;
  if (attitude) {
    if (!sims::isExpectedToolkit()) {
      logWarn(fmt::format("SPICE toolkit {} found where {} is expected", sims::toolkitVersion(),
                          sims::kExpectedToolkitVersion));
    }
    if (initAttGenEngine() < 0) return -1;
    if (environment) {
      initEnvSimEngine();
      const ckParameters_s ck = appConfig_->getSessionConfig().outputFiles.ckConfig;
      if (ck.spiceSaRotFixed) {
        // Built before the experiment engine exists: the model gives the
        // attitude module rotation angles and is never asked for power.
        solarArrays_ = factory_.createSolarArrays(appConfig_, age_->getHixConfig(), ese_.get(), nullptr, true);
        if (solarArrays_) age_->registerExternalSaAngleProvider(solarArrays_.get());
      }
    }
  }
  // An instrument section without its timeline leaves the experiment engine
  // nothing to run, also in a stepped session, which asks for the engine
  // whatever its session holds.
  if (instrument && !appConfig_->getSessionConfig().experimentEngineLeftOut && initInstSimulator() < 0) return -1;
  setUpFailed_ = false;
  return 0;
}

int PlanManagerEngine::initAttGenEngine() {
  age_ = factory_.createAttitudeEngine(*log(), appConfig_);
  if (!age_) return -1;
  if (extConstraintCallback_) age_->setExternalContraintCallback(extConstraintCallback_);
  return age_->init();
}

int PlanManagerEngine::initEnvSimEngine() {
  // The engine copies what it keeps of the CK parameters.
  const ckParameters_s ck = appConfig_->getSessionConfig().outputFiles.ckConfig;
  ese_ = factory_.createEnvironmentEngine(age_->getHixConfig(), ck, *log());
  if (ese_) ese_->setBufferedSunState(age_->getBufferedSunState());
  return 0;
}

int PlanManagerEngine::initInstSimulator() {
  ise_ = factory_.createExperimentEngine(*log(), appConfig_);
  // A facade whose loading failed stays: its destructor releases what loaded.
  return ise_ && ise_->initSim() >= 0 ? 0 : -1;
}

bool PlanManagerEngine::attitudeUnitConfigured(int unit) {
  return age_ && sims::isAttitudeUnitConfigured(age_->getAttitudeDataConfig(),
                                                static_cast<sims::AttitudeDataConfigByte_e>(unit));
}

bool PlanManagerEngine::isAgeSaConfigured() { return attitudeUnitConfigured(sims::CONFIG_SA); }
bool PlanManagerEngine::isAgeReactionWheelsConfigured() { return attitudeUnitConfigured(sims::CONFIG_WMM); }
bool PlanManagerEngine::isAgeHgaConfigured() { return attitudeUnitConfigured(sims::CONFIG_HGA); }
bool PlanManagerEngine::isAgeMgaConfigured() { return attitudeUnitConfigured(sims::CONFIG_MGA); }

std::unique_ptr<ISolarArrayPowerModel> PlanManagerEngine::createSolarArrayModel(bool keepFixedRotation) {
  if (!age_ || !ese_) return nullptr;
  return factory_.createSolarArrays(appConfig_, age_->getHixConfig(), ese_.get(), ise_.get(), keepFixedRotation);
}

bool PlanManagerEngine::getSunPosition(AbsTime time, double state[6]) {
  return ese_ && ese_->getSunPosition(time, state);
}

IAttitudeEventQueries* PlanManagerEngine::getAttitudeEventQueries() {
  return age_ ? age_->getAttitudeEventQueries() : nullptr;
}

const IPointingBlockQueries* PlanManagerEngine::getPointingBlockQueries() const {
  return age_ ? age_->getPointingBlockQueries() : nullptr;
}

std::string PlanManagerEngine::getQentVersion() { return qent::kQentVersion; }
std::string PlanManagerEngine::getHixVersion() { return qent::kHixVersion; }
std::string PlanManagerEngine::getYrkVersion() { return qent::kYrkVersion; }
