#include "attitude/generation/ReactionWheelsHandler.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/StringUtils.h"
#include "attitude/model/AttitudeProfile.h"
#include "attitude/generation/MomentumEngineConfiguration.h"
#include "attitude/generation/WmmCsvWriter.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <memory>

namespace sims {

using namespace ConfigDefinitions;

int ReactionWheelsHandler::s_lastOrbitingBodyReported = -1;

namespace {

constexpr const char* kHillSphere = "HILL_SPHERE";
constexpr const char* kSingleBody = "SINGLE_BODY";

void copyN(const double* from, double* to, int n) {
  for (int i = 0; i < n; ++i) {
    to[i] = from[i];
  }
}

}  // namespace

ReactionWheelsHandler::ReactionWheelsHandler(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry),
      ConfigHandlerIF(registry),
      spacecraftId(-1),
      targetBodyId(-1),
      targetHillRadius(-1.0),
      errorMask(255) {
  setMessagePrefix("ReactionWheelsHandler");
  cleanup(true);
  s_lastOrbitingBodyReported = -1;
}

ReactionWheelsHandler::~ReactionWheelsHandler() { s_lastOrbitingBodyReported = -1; }

void ReactionWheelsHandler::cleanup(bool resetEngine) {
  torqueCheckDefined = false;
  excursionCheckDefined = false;
  maxManagedMomentum = 0.0;
  maxRate = 0.0;
  maxAcceleration = 0.0;
  for (int i = 0; i < 4; ++i) {
    minTorque[i] = maxTorque[i] = 0.0;
    minExcursion[i] = maxExcursion[i] = 0.0;
    for (int j = 0; j < 3; ++j) {
      orientation[i][j] = 0.0;
      excursionMatrix[i][j] = 0.0;
      if (i < 3) {
        inertia[i][j] = 0.0;
      }
    }
    if (i < 3) {
      maxRateAxis[i] = 0.0;
      maxAccelerationAxis[i] = 0.0;
    }
  }
  cleanupUpdatedData();
  resetConstraintFlags();
  if (resetEngine) {
    engine.reset();
  }
}

void ReactionWheelsHandler::cleanupUpdatedData() {
  wmmMomentum = WheelGroup_s();
  assemblyViolated = false;
  wmmTorque = WheelGroup_s();
  torque = WheelGroup_s();
  excursion = WheelGroup_s();
}

void ReactionWheelsHandler::resetConstraintFlags() {
  wmmMomentumLatch = GroupLatch_s();
  assemblyLatch = false;
  wmmTorqueLatch = GroupLatch_s();
  torqueLatch = GroupLatch_s();
  excursionLatch = GroupLatch_s();
  for (int i = 0; i < 4; ++i) {
    rateLatches[i] = false;
    accelerationLatches[i] = false;
  }
}

void ReactionWheelsHandler::computeSc2RwInertiaMatrix(const double (*inertiaTensor)[3],
                                                      const double (*wheelAxes)[3], double (*out)[3]) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      out[i][j] = 0.0;
      for (int k = 0; k < 3; ++k) {
        out[i][j] += wheelAxes[i][k] * inertiaTensor[k][j];
      }
    }
  }
}

bool ReactionWheelsHandler::configureConstraintChecks() {
  try {
    maxRate = getParameterDoubleValue(PID_AC_SCANGVELMAX, "AC_SCANGVELMAX");
    getParameterVec3Value(PID_AC_SCANGVELMAXAXIS, "AC_SCANGVELMAXAXIS", maxRateAxis);
    maxAcceleration = getParameterDoubleValue(PID_AC_SCANGACCMAX, "AC_SCANGACCMAX");
    getParameterVec3Value(PID_AC_SCANGACCMAXAXIS, "AC_SCANGACCMAXAXIS", maxAccelerationAxis);
    getParameterVecRwValue(PID_AC_RWTORQUEMIN, "AC_RWTORQUEMIN", minTorque);
    getParameterVecRwValue(PID_AC_RWTORQUEMAX, "AC_RWTORQUEMAX", maxTorque);
    getParameterVecRwValue(PID_AC_RWEXCURSIONMIN, "AC_RWEXCURSIONMIN", minExcursion);
    getParameterVecRwValue(PID_AC_RWEXCURSIONMAX, "AC_RWEXCURSIONMAX", maxExcursion);
    getParameterMat33Value(PID_SC_INERTIA, "SC_INERTIA", inertia);
    getParameterMatRwValue(PID_RW_SC2RW, "RW_SC2RW", orientation);
    computeSc2RwInertiaMatrix(inertia, orientation, excursionMatrix);
    maxManagedMomentum = getParameterDoubleValue(PID_RW_SCANGMOMMAX, "RW_SCANGMOMMAX");
    torqueCheckDefined = false;
    excursionCheckDefined = false;
    for (int i = 0; i < 4; ++i) {
      torqueCheckDefined = torqueCheckDefined || maxTorque[i] > minTorque[i];
      excursionCheckDefined = excursionCheckDefined || maxExcursion[i] > minExcursion[i];
    }
    configureMomentumEngine(
        *this, engine, getParameterBoolValue(PID_AC_RW_WMM_RESET_ON_ERROR, "AC_RW_WMM_RESET_ON_ERROR"));
  } catch (const std::exception& error) {
    reportFatal(error.what(), 0.0);
    return false;
  }
  // Momenta over axes that do not span space are not numbers: they would
  // pass every limit and reach the record and the log.
  if (engine.hasDependentWheelAxes()) {
    reportError(fmt::format("Linearly dependent axes of the WMM reaction wheels {}, {} and {}",
                            engine.getWheelConfigIndex(0) + 1, engine.getWheelConfigIndex(1) + 1,
                            engine.getWheelConfigIndex(2) + 1),
                0.0);
    reportInfo("The S/C to RW orientation rows of three enabled wheels must be linearly independent", 0.0);
    return false;
  }
  return true;
}

std::string ReactionWheelsHandler::readGgtMethod() const {
  return StringUtils::toUpper(getParameterStringValue(PID_AC_RW_WMM_GGT_METHOD, "AC_RW_WMM_GGT_METHOD"));
}

bool ReactionWheelsHandler::updateTargetBody(int id, double t, EnvironmentHandler& environment, bool hillSphere) {
  targetBodyId = id;
  if (!environment.getEnvObjectName(id, targetBodyName)) {
    reportError("Could not obtain orbiting body name", 0.0);
    return false;
  }
  targetHillRadius = -1.0;
  if (hillSphere && !environment.getObjectHillSphereRadius(id, t, targetHillRadius)) {
    reportError("Could not obtain object Hill Sphere radius", 0.0);
    return false;
  }
  return true;
}

bool ReactionWheelsHandler::notifyEnvironmentInitialised(EnvironmentHandler& environment) {
  try {
    spacecraftId = environment.getSpacecraftId();
    double t0 = 0.0;
    double end = 0.0;
    environment.getTimeRange(t0, end);
    const std::string method = readGgtMethod();
    if (method == kHillSphere) {
      if (s_lastOrbitingBodyReported >= 0) {
        if (targetBodyId < 0) {
          updateTargetBody(s_lastOrbitingBodyReported, t0, environment, true);
        }
      } else {
        int id = -1;
        if (!environment.getOrbitingIdFromHillSpheres(t0, id)) {
          reportError("Could not obtain orbiting body with HILL_SPHERE method", 0.0);
          return false;
        }
        if (!updateTargetBody(id, t0, environment, true)) {
          reportError("Could not update orbiting body at notifyEnvironmentInitialised", 0.0);
          return false;
        }
        s_lastOrbitingBodyReported = id;
        reportInfo("WMM HILL_SPHERE: Initial target body " + targetBodyName, t0);
      }
    } else if (method == kSingleBody) {
      const std::string name = getParameterStringValue(PID_AC_RW_WMM_GGT_TGT_OBJ, "AC_RW_WMM_GGT_TGT_OBJ");
      const int id = name.empty() ? environment.getTargetObjectId() : environment.getTargetObjectId(name);
      updateTargetBody(id, t0, environment, false);
    } else {
      reportError("Unsupported GGT Method: " + method, 0.0);
      return false;
    }
    engine.setTargetObjectGravityConstant(environment.getTargetObjectGravity(targetBodyId));
    return true;
  } catch (const std::exception& error) {
    reportError(std::string(error.what()) + " in RW checks", 0.0);
    return false;
  }
}

bool ReactionWheelsHandler::notifyBlockStarted(double t, EnvironmentHandler& environment) {
  try {
    if (readGgtMethod() != kHillSphere) {
      return true;
    }
    int id = -1;
    if (!environment.getOrbitingIdFromHillSpheres(t, id)) {
      reportError("Could not obtain orbiting body with HILL_SPHERE method in notifyBlockStarted", 0.0);
      return false;
    }
    if (id == targetBodyId) {
      return true;
    }
    targetBodyId = id;
    // A body another handler already announced only changes the torque model.
    if (id != s_lastOrbitingBodyReported) {
      const std::string oldName = targetBodyName;
      if (!updateTargetBody(id, t, environment, true)) {
        reportError("Could not update orbiting body at notifyBlockStarted", 0.0);
        return false;
      }
      reportInfo("WMM HILL_SPHERE: Target body updated from " + oldName + " to " + targetBodyName, t);
      s_lastOrbitingBodyReported = id;
    }
    engine.setTargetObjectGravityConstant(environment.getTargetObjectGravity(targetBodyId));
    return true;
  } catch (const std::exception& error) {
    reportError(std::string(error.what()) + " in notifyBlockStarted", 0.0);
    return false;
  }
}

void ReactionWheelsHandler::setResetWheelMomentumValues(const WMMReset_s* reset, bool assembly) {
  bool flags[4];
  double values[4];
  for (int i = 0; i < 4; ++i) {
    flags[i] = reset->wheels[i].set;
    values[i] = reset->wheels[i].value;
  }
  engine.setResetValues(flags, values, assembly);
}

bool ReactionWheelsHandler::update(double t, const double* q, const double* rate, const double* acc,
                                   EnvironmentHandler* environment, bool wmm) {
  cleanupUpdatedData();
  if (wmm && engine.getNumOfRW() > 0 && !updateWMMData(t, q, *environment)) {
    return false;
  }
  if (torqueCheckDefined) {
    updateTorqueData(rate, acc);
  }
  if (excursionCheckDefined) {
    updateExcursionData(rate);
  }
  return true;
}

void ReactionWheelsHandler::checkRange(WheelGroup_s& group, int wheel, double minimum, double maximum) {
  const double value = group.values[wheel];
  if (value < minimum || value > maximum) {
    group.violated[wheel] = true;
    group.inRange = false;
  }
}

bool ReactionWheelsHandler::updateWMMData(double t, const double* q, EnvironmentHandler& environment) {
  try {
    double bodyPosition[3];
    double scPosition[3];
    environment.getTargetObjectPosition(t, targetBodyId, bodyPosition);
    environment.getSpacecraftPosition(t, spacecraftId, scPosition);
    double r[3];
    MathUtils::vecDiff(bodyPosition, scPosition, r);
    const double engineQuaternion[4] = {q[3], -q[0], -q[1], -q[2]};
    engine.update(t, r, engineQuaternion);

    engine.getWheelAccMom(wmmMomentum.values);
    const int wheelCount = engine.getNumOfRW();
    if (wheelCount == 3) {
      for (int k = 0; k < 3; ++k) {
        const int wheel = engine.getWheelConfigIndex(k);
        checkRange(wmmMomentum, wheel, engine.getMinRwMomentum(wheel), engine.getMaxRwMomentum(wheel));
      }
    } else if (wheelCount == 4 && wmmMomentum.values[0] > engine.getMaxAssemblyMomentum()) {
      assemblyViolated = true;
      wmmMomentum.inRange = false;
    }

    engine.getWheelTorque(wmmTorque.values);
    if (engine.getTorqueConstraintsDefined()) {
      // Only a wheel the model holds has a torque to check.
      for (int k = 0; k < wheelCount; ++k) {
        const int wheel = engine.getWheelConfigIndex(k);
        if (engine.isRWTorqueEnabled(wheel)) {
          checkRange(wmmTorque, wheel, engine.getMinRwTorque(wheel), engine.getMaxRwTorque(wheel));
        }
      }
    }
    if (!wmmMomentum.inRange && engine.getResetOnError()) {
      engine.resetAccMomentum();
    }
    if (csvWriter) {
      csvWriter->writeCurrentState(t, scPosition, bodyPosition, engineQuaternion, &engine);
    }
    return true;
  } catch (const std::exception& error) {
    reportError(std::string(error.what()) + " in RW checks", 0.0);
    return false;
  }
}

void ReactionWheelsHandler::updateTorqueData(const double* rate, const double* acc) {
  double bodyTorque[3];
  MathUtils::multiplyMV(inertia, acc, bodyTorque);
  MathUtils::scaleVector(bodyTorque, MathUtils::DEG_TO_RAD, bodyTorque);
  for (int i = 0; i < 4; ++i) {
    const double* axis = orientation[i];
    double unit[3];
    const double axisNorm = MathUtils::directionVector(axis, unit);
    double along[3];
    MathUtils::scaleVector(unit, MathUtils::dotProduct(unit, rate), along);
    double across[3];
    MathUtils::vecDiff(along, rate, across);
    torque.values[i] = std::fabs(MathUtils::dotProduct(axis, bodyTorque)) +
                       MathUtils::DEG_TO_RAD * MathUtils::normVector(across) * axisNorm * maxManagedMomentum;
    if (maxTorque[i] > minTorque[i]) {
      checkRange(torque, i, minTorque[i], maxTorque[i]);
    }
  }
}

void ReactionWheelsHandler::updateExcursionData(const double* rate) {
  for (int i = 0; i < 4; ++i) {
    excursion.values[i] = MathUtils::DEG_TO_RAD * MathUtils::dotProduct(excursionMatrix[i], rate);
    if (maxExcursion[i] > minExcursion[i]) {
      checkRange(excursion, i, minExcursion[i], maxExcursion[i]);
    }
  }
}

void ReactionWheelsHandler::updateAttitudeData(TimelineDefinitions::AttitudeData_s& record) const {
  if (engine.getNumOfRW() > 0) {
    engine.getBodyRatesValue(record.wmmBodyRates.data());
    engine.getAssemblyMomentum(record.wmmAssMom.data());
    engine.getWheelAccMom(record.wmmWheelAccMom.data());
    engine.getWheelTorque(record.wmmWheelTorque.data());
    engine.getGravityGradientTorque(record.wmmGgTorque.data());
    engine.getWheelMinMomentum(record.wmmWheelMinMom.data());
    engine.getWheelMaxMomentum(record.wmmWheelMaxMom.data());
  } else {
    record.wmmBodyRates.fill(0.0);
    record.wmmAssMom.fill(0.0);
    record.wmmWheelAccMom.fill(0.0);
    record.wmmWheelTorque.fill(0.0);
    record.wmmGgTorque.fill(0.0);
    record.wmmWheelMinMom.fill(0.0);
    record.wmmWheelMaxMom.fill(0.0);
  }
  copyN(torque.values, record.wheelTorque.data(), 4);
  record.wheelAngMom.fill(0.0);
  copyN(excursion.values, record.wheelExcursion.data(), 4);
  for (int i = 0; i < 4; ++i) {
    record.wmmMomInError[i] = wmmMomentum.violated[i];
    record.wmmTorqueInError[i] = wmmTorque.violated[i];
  }
  record.wmmAssMomInError = assemblyViolated;
  record.wmmTargetBody = targetBodyName;
  record.wmmHillRadius = targetHillRadius;
}

bool ReactionWheelsHandler::initWmmCsvWriter(const std::string& path, int precision, const std::string& separator) {
  if (path.empty()) {
    return false;
  }
  // A failure while the file starts is the writer's initialisation failing;
  // one later on (a device filling up) is reported as it is.
  auto starting = std::make_shared<bool>(true);
  auto writer = std::make_unique<WmmCsvWriter>(path, precision, separator, [this, starting](const std::string& text) {
    reportError(*starting ? fmt::format("Cannot initialize Wmm CSV Writer, cause: {}", text) : text, 0.0);
  });
  *starting = false;
  // A writer that cannot start leaves the current one writing.
  if (!writer->good()) return false;
  if (csvWriter) csvWriter->close();
  csvWriter = std::move(writer);
  return true;
}

void ReactionWheelsHandler::closeWmmCsvWriter() {
  if (csvWriter) csvWriter->close();
  csvWriter.reset();
}

}  // namespace sims
