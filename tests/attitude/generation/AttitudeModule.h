#pragma once

#include "attitude/generation/AttitudeHandler.h"
#include "attitude/generation/SlewEstimator.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/generation/GenerationModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <memory>

namespace qent_test {

// The pointing module over the orbit environment with every parameter at its
// default, a slew estimator and an attitude handler, registered and set up as
// the module facade does.
struct AttitudeModule : ParameterSetter {
  PointingModule pointing;
  BlockBuilder make{pointing.registry()};
  std::unique_ptr<sims::SlewEstimator> estimator;
  std::unique_ptr<sims::AttitudeHandler> handler;

  AttitudeModule() {
    using namespace sims::ConfigDefinitions;
    config = pointing.module.config.get();
    fillDefaults();
    setInt(PID_ER_MAXNROFMESSAGES, 100000);
    estimator = std::make_unique<sims::SlewEstimator>(&pointing.module.registry);
    pointing.module.registry.registerUnit(estimator.get());
    handler = std::make_unique<sims::AttitudeHandler>(&pointing.module.registry);
    pointing.module.registry.registerUnit(handler.get());
    reload();
    handler->notifyEnvironmentInitialised();
  }

  // After parameters changed: the settings read once.
  void reload() {
    estimator->loadSettings();
    handler->loadSettings();
  }

  // A block definition of the mode, completed by the builder.
  std::unique_ptr<sims::BlockDefinition> block(sims::BlockDefinition::PointingMode_e mode) const {
    auto definition = std::make_unique<sims::BlockDefinition>(pointing.registry());
    make.complete(*definition, mode);
    return definition;
  }
  // Inertial pointing of the boresight along (x, y, z).
  std::unique_ptr<sims::BlockDefinition> inertialBlock(double x, double y, double z) const {
    auto definition = block(sims::BlockDefinition::PointingMode_e::INERTIAL);
    definition->setInertialPointing(make.inertial(x, y, z));
    return definition;
  }

  // The inertial attitude of a definition at t (x, y, z, w).
  std::array<double, 4> attitude(sims::BlockDefinition& definition, double t,
                                 sims::BlockDefinition::ReferenceTime_s refs = {}) const {
    std::array<double, 4> q{};
    double raw[4];
    if (definition.getAttitudeInert(t, raw, refs, sims::BlockDefinition::TimeRange_s())) {
      for (int i = 0; i < 4; ++i) q[i] = raw[i];
    }
    return q;
  }

  std::string texts() const { return pointing.texts(); }
  bool mentions(const std::string& text) const { return pointing.mentions(text); }
  void clearMessages() { pointing.clearMessages(); }
  std::vector<std::string> textsOf(sims::MessageDefinitions::MessageSeverity_e severity) const {
    std::vector<std::string> found;
    for (const auto& message : pointing.module.messages->getMessageBuffer()) {
      if (message.severity == severity) found.push_back(message.text);
    }
    return found;
  }
};

}  // namespace qent_test
