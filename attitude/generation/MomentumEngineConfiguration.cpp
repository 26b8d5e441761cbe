#include "attitude/generation/MomentumEngineConfiguration.h"

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/generation/MomMgtEngine.h"

namespace sims {

using namespace ConfigDefinitions;

void configureMomentumEngine(const ConfigHandlerIF& config, MomMgtEngine& engine, bool resetOnError) {
  double inertia[3][3];
  double orientation[4][3];
  double enabled[4];
  double minMomentum[4];
  double maxMomentum[4];
  double initMomentum[4];
  double minTorque[4];
  double maxTorque[4];
  config.getParameterMat33Value(PID_SC_INERTIA, "SC_INERTIA", inertia);
  config.getParameterMatRwValue(PID_RW_SC2RW, "RW_SC2RW", orientation);
  config.getParameterVecRwValue(PID_AC_RW_WMM_ENABLED, "AC_RW_WMM_ENABLED", enabled);
  config.getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMMIN, "AC_RW_WMM_MOMENTUMMIN", minMomentum);
  config.getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMMAX, "AC_RW_WMM_MOMENTUMMAX", maxMomentum);
  config.getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMINIT, "AC_RW_WMM_MOMENTUMINIT", initMomentum);
  const double maxAssembly =
      config.getParameterDoubleValue(PID_AC_RW_WMM_MAXASSMOMENTUM, "AC_RW_WMM_MAXASSMOMENTUM");
  config.getParameterVecRwValue(PID_AC_RW_WMM_TORQUEMIN, "AC_RW_WMM_TORQUEMIN", minTorque);
  config.getParameterVecRwValue(PID_AC_RW_WMM_TORQUEMAX, "AC_RW_WMM_TORQUEMAX", maxTorque);
  engine.initFullConfiguration(minMomentum, maxMomentum, initMomentum, maxAssembly, minTorque, maxTorque, enabled,
                               orientation, inertia, resetOnError);
}

}  // namespace sims
