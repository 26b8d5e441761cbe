#pragma once

#include <memory>

#include "interface/engines/interfaces/SolarArrayModel.h"

class AppConfiguration;
class IAttitudeEngine;
class IEnvironmentEngine;
class IExperimentEngine;
class ISolarArrayConstants;
class ReportHandler;
struct ckParameters_s;
namespace hixconfig {
class HIXConfig;
}

// Makes the engines the plan manager owns. The standard factory makes the
// library's engines; tests give their own doubles. An engine that cannot be
// made is null, after the factory reported why under "QENT".
class EngineFactory {
public:
  virtual ~EngineFactory() = default;

  virtual std::unique_ptr<IAttitudeEngine> createAttitudeEngine(ReportHandler& handler,
                                                                AppConfiguration* configuration) const;
  virtual std::unique_ptr<IEnvironmentEngine> createEnvironmentEngine(const hixconfig::HIXConfig* attitudeConfig,
                                                                      const ckParameters_s& ck,
                                                                      ReportHandler& handler) const;
  // constants: the experiment engine's solar-array constants, null without one.
  virtual std::unique_ptr<ISolarArrayModel> createSolarArrays(AppConfiguration* configuration,
                                                              hixconfig::HIXConfig* attitudeConfig,
                                                              IEnvironmentEngine* environment,
                                                              const ISolarArrayConstants* constants,
                                                              bool fixedRotation) const;
  virtual std::unique_ptr<IExperimentEngine> createExperimentEngine(ReportHandler& handler,
                                                                    AppConfiguration* configuration) const;

  static const EngineFactory& standard();
};
