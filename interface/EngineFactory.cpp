#include "interface/EngineFactory.h"

#include "interface/AttitudeEngine.h"
#include "interface/EnvSimEngine.h"
#include "interface/ExperimentEngine.h"
#include "interface/ReportHelper.h"

std::unique_ptr<IAttitudeEngine> EngineFactory::createAttitudeEngine(ReportHandler& handler,
                                                                     AppConfiguration* configuration) const {
  (void)configuration;
  ReportHelper::LOG_ERROR(
      "Attitude simulation is not available in this build: the attitude generation engine is not built yet", "QENT",
      &handler);
  return nullptr;
}

std::unique_ptr<IEnvironmentEngine> EngineFactory::createEnvironmentEngine(
    const hixconfig::HIXConfig* attitudeConfig, const ckParameters_s& ck, ReportHandler& handler) const {
  return std::make_unique<EnvSimEngine>(attitudeConfig, &ck, handler);
}

std::unique_ptr<ISolarArrayModel> EngineFactory::createSolarArrays(AppConfiguration* configuration,
                                                                   hixconfig::HIXConfig* attitudeConfig,
                                                                   IEnvironmentEngine* environment,
                                                                   const ISolarArrayConstants* constants,
                                                                   bool fixedRotation) const {
  (void)configuration;
  (void)attitudeConfig;
  (void)environment;
  (void)constants;
  (void)fixedRotation;
  return nullptr;
}

std::unique_ptr<IExperimentEngine> EngineFactory::createExperimentEngine(ReportHandler& handler,
                                                                         AppConfiguration* configuration) const {
  (void)configuration;
  ReportHelper::LOG_ERROR(
      "Instrument simulation is not available in this build: the experiment engine facade is not built yet", "QENT",
      &handler);
  return nullptr;
}

const EngineFactory& EngineFactory::standard() {
  static const EngineFactory factory;
  return factory;
}
