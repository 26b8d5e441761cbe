#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"

#include <map>
#include <memory>
#include <string>

class MomMgtEngine;

namespace sims {

class EnvironmentHandler;

// One momentum engine per attracting body, keyed by the body's name (exact
// comparison), for the gravity-gradient torque events along the timeline.
// Independent of the reaction-wheels handler's own engine. Reports nothing:
// an undefined parameter or an unknown object comes out as the exception of
// the configuration or the environment.
class MomentumMgr : private MessageHandlerIF, private ConfigHandlerIF {
public:
  explicit MomentumMgr(const ModuleRegistryIF* registry);
  ~MomentumMgr();

  void reset();
  // Creates and configures the body's engine unless it has one already;
  // nothing is inserted when the configuration throws.
  void add(const std::string& name);
  bool isMomMgtEngineRegistered(const std::string& name) const;
  // q (x, y, z, w); an unknown name does nothing.
  void update(const std::string& name, double t, const double* q);
  // Every engine, in name order.
  void update(double t, const double* q);
  // N*m in body axes; an unknown name leaves out as it was.
  void getGravityGradientTorque(const std::string& name, double* out) const;

private:
  void initMomMgtEngine(const std::string& name, MomMgtEngine& engine) const;
  void updateMomMgtEngine(double t, const double* q, const std::string& name, MomMgtEngine& engine) const;
  void setTargetObjectGravityConstant(const std::string& name, MomMgtEngine& engine) const;

  std::map<std::string, std::unique_ptr<MomMgtEngine>> engines;
  EnvironmentHandler* environment;
};

}  // namespace sims
