#pragma once

#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "tests/attitude/OrbitEnvironment.h"
#include "tests/attitude/spice/SpiceModule.h"
#include "tests/support/SpiceWrapperStub.h"

#include <memory>

namespace qent_test {

// The units the pointing definitions are built on: the framework of the
// attitude module, an environment handler over the orbit environment
// (initialised over [kStart, kEnd], cache on, no buffer) and a block handler,
// all registered. The solar arrays lie along spacecraft +Y.
struct PointingModule {
  static constexpr double kStart = -86400.0;
  static constexpr double kEnd = 10.0 * 86400.0;

  SpiceWrapperStub wrapper;
  SpiceModule module{&wrapper};
  OrbitEnvironment orbit;
  std::unique_ptr<sims::EnvironmentHandler> environment;
  std::unique_ptr<sims::BlockHandler> blocks;

  PointingModule() {
    using namespace sims::ConfigDefinitions;
    module.setBool(PID_ED_USECACHE, true);
    module.setBool(PID_ED_USEBUFFER, false);
    module.setBool(PID_ED_NOTINBUFFERERROR, true);
    module.setDouble(PID_ED_GENERATETIMESTEP, 1.0);
    setSolarArrayAxis(0.0, 1.0, 0.0);
    module.setDouble(PID_AC_FLIPACCELERATION, 0.01);
    environment = std::make_unique<sims::EnvironmentHandler>(&module.registry);
    module.registry.registerUnit(environment.get());
    environment->setEnvironmentSetup(OrbitEnvironment::setup(), &orbit);
    environment->initialise(kStart, kEnd);
    blocks = std::make_unique<sims::BlockHandler>(&module.registry);
    module.registry.registerUnit(blocks.get());
  }

  void setSolarArrayAxis(double x, double y, double z) {
    sims::ConfigDefinitions::ParameterValue_s value(sims::ConfigDefinitions::PID_AG_SOLARARRAYSDIR,
                                                    sims::ConfigDefinitions::PT_VEC3);
    value.vec3Value[0] = x;
    value.vec3Value[1] = y;
    value.vec3Value[2] = z;
    module.config->setParameterValue(&value);
  }

  const sims::ModuleRegistryIF* registry() const { return &module.registry; }
  std::string texts() const { return module.texts(); }
  bool mentions(const std::string& text) const { return module.mentions(text); }
  void clearMessages() { module.clearMessages(); }
};

}  // namespace qent_test
