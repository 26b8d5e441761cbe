#include "attitude/generation/MomentumMgr.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/generation/MomMgtEngine.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

using namespace ConfigDefinitions;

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
  double inertia[3][3];
  double orientation[4][3];
  double enabled[4];
  double minMomentum[4];
  double maxMomentum[4];
  double initMomentum[4];
  double minTorque[4];
  double maxTorque[4];
  getParameterMat33Value(PID_SC_INERTIA, "SC_INERTIA", inertia);
  getParameterMatRwValue(PID_RW_SC2RW, "RW_SC2RW", orientation);
  getParameterVecRwValue(PID_AC_RW_WMM_ENABLED, "AC_RW_WMM_ENABLED", enabled);
  getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMMIN, "AC_RW_WMM_MOMENTUMMIN", minMomentum);
  getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMMAX, "AC_RW_WMM_MOMENTUMMAX", maxMomentum);
  getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMINIT, "AC_RW_WMM_MOMENTUMINIT", initMomentum);
  const double maxAssembly = getParameterDoubleValue(PID_AC_RW_WMM_MAXASSMOMENTUM, "AC_RW_WMM_MAXASSMOMENTUM");
  getParameterVecRwValue(PID_AC_RW_WMM_TORQUEMIN, "AC_RW_WMM_TORQUEMIN", minTorque);
  getParameterVecRwValue(PID_AC_RW_WMM_TORQUEMAX, "AC_RW_WMM_TORQUEMAX", maxTorque);
  engine.initFullConfiguration(minMomentum, maxMomentum, initMomentum, maxAssembly, minTorque, maxTorque, enabled,
                               orientation, inertia, false);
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
