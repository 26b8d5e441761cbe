#include "interface/planmanager/EngineFactory.h"

#include "interface/engines/attitude/AttitudeGenerationEngine.h"
#include "interface/engines/environment/EnvSimEngine.h"
#include "interface/engines/environment/SolarArrays.h"
#include "interface/engines/experiment/YrkInstSimulator.h"
#include "interface/engines/interfaces/ExperimentEngine.h"

std::unique_ptr<IAttitudeEngine> EngineFactory::createAttitudeEngine(ReportHandler& handler,
                                                                     AppConfiguration* configuration) const {
  return std::make_unique<AttitudeGenerationEngine>(handler, configuration);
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
  return std::make_unique<SolarArrays>(configuration, attitudeConfig, environment, fixedRotation, constants);
}

std::unique_ptr<IExperimentEngine> EngineFactory::createExperimentEngine(ReportHandler& handler,
                                                                         AppConfiguration* configuration) const {
  auto facade = std::make_unique<YrkInstSimulator>(handler);
  facade->setAppConfiguration(configuration);
  return facade;
}

const EngineFactory& EngineFactory::standard() {
  static const EngineFactory factory;
  return factory;
}
