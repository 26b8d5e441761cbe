#include "attitude/generation/MomentumMgr.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/generation/MomMgtEngine.h"
#include "attitude/generation/MomentumEngineConfiguration.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

MomentumMgr::MomentumMgr(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry), ConfigHandlerIF(registry), environment(registry->getEnvironmentHandler()) {}

MomentumMgr::~MomentumMgr() { reset(); }

void MomentumMgr::reset() { engines.clear(); }

void MomentumMgr::add(const std::string& name) {
  if (isMomMgtEngineRegistered(name)) {
    return;
  }
  auto engine = std::make_unique<MomMgtEngine>();
  initMomMgtEngine(name, *engine);
  engines.emplace(name, std::move(engine));
}

bool MomentumMgr::isMomMgtEngineRegistered(const std::string& name) const { return engines.count(name) != 0; }

void MomentumMgr::initMomMgtEngine(const std::string& name, MomMgtEngine& engine) const {
  // The events need the torque only: no reset on a momentum error.
  configureMomentumEngine(*this, engine, false);
  setTargetObjectGravityConstant(name, engine);
}

void MomentumMgr::setTargetObjectGravityConstant(const std::string& name, MomMgtEngine& engine) const {
  engine.setTargetObjectGravityConstant(environment->getTargetObjectGravity(environment->getTargetObjectId(name)));
}

void MomentumMgr::updateMomMgtEngine(double t, const double* q, const std::string& name, MomMgtEngine& engine) const {
  double bodyPosition[3];
  double scPosition[3];
  environment->getTargetObjectPosition(t, environment->getTargetObjectId(name), bodyPosition);
  environment->getSpacecraftPosition(t, environment->getSpacecraftId(), scPosition);
  double r[3];
  MathUtils::vecDiff(bodyPosition, scPosition, r);
  const double engineQuaternion[4] = {q[3], -q[0], -q[1], -q[2]};
  engine.update(t, r, engineQuaternion);
}

void MomentumMgr::update(const std::string& name, double t, const double* q) {
  const auto found = engines.find(name);
  if (found != engines.end()) {
    updateMomMgtEngine(t, q, name, *found->second);
  }
}

void MomentumMgr::update(double t, const double* q) {
  for (auto& [name, engine] : engines) {
    updateMomMgtEngine(t, q, name, *engine);
  }
}

void MomentumMgr::getGravityGradientTorque(const std::string& name, double* out) const {
  const auto found = engines.find(name);
  if (found != engines.end()) {
    found->second->getGravityGradientTorque(out);
  }
}

}  // namespace sims
