#include "attitude/generation/ReactionWheelsHandler.h"

#include "attitude/config/MathUtils.h"

#include <fmt/format.h>

#include <cmath>

// The six latched checks of the reaction-wheels handler.
namespace sims {

using namespace ConfigDefinitions;
using TimelineDefinitions::CheckType_e;

// The messages of one group of per-wheel checks.
struct ReactionWheelsHandler::GroupTexts_s {
  ParameterID_e unitParameter;
  const char* opening;
  const char* perWheel;
  Severity perWheelSeverity;
  const char* recovered;         // while the break stays open
  const char* recoveredClosing;  // when the break closes
  const char* end;
  const char* unexpected;
  const char* currentPrefix;
  const char* currentSuffix;
};

// The limits a group is compared with, by configuration index.
struct ReactionWheelsHandler::GroupLimits_s {
  GroupLimits_s(const double* min, const double* max) : minimum(min), maximum(max) {}
  const double* minimum;
  const double* maximum;
};

bool ReactionWheelsHandler::getInError(const double* rate, const double* acc, bool skip, bool report, CheckType_e type,
                                       bool& breakFlag) {
  bool result = false;
  const bool hasWheels = engine.getNumOfRW() > 0;
  if (hasWheels) {
    result = getInWmmMomentumError(skip, report, type, breakFlag) && (errorMask & EM_WMM_MOMENTUM) != 0;
  }
  if (hasWheels && engine.getTorqueConstraintsDefined() && getInWmmTorqueError(skip, report, type, breakFlag) &&
      (errorMask & EM_WMM_TORQUE) != 0) {
    result = true;
  }
  if (getInRateError(rate, skip, report, type, breakFlag) && (errorMask & EM_BODY_RATE) != 0) {
    result = true;
  }
  if (getInAccelerationError(acc, skip, report, type, breakFlag) && (errorMask & EM_BODY_ACCELERATION) != 0) {
    result = true;
  }
  if (getInTorqueError(skip, report, type, breakFlag) && (errorMask & EM_WHEEL_LOADS) != 0) {
    result = true;
  }
  if (getInExcursionError(skip, report, type, breakFlag) && (errorMask & EM_WHEEL_LOADS) != 0) {
    result = true;
  }
  return result;
}

bool ReactionWheelsHandler::getInWheelGroupError(const GroupTexts_s& texts, const GroupLimits_s& limits,
                                                 const WheelGroup_s& group, GroupLatch_s& latch, bool skip,
                                                 bool report, CheckType_e type, bool& breakFlag) {
  if (skip || group.inRange) {
    if (latch.breakOpen) {
      for (int i = 0; i < 4; ++i) {
        if (group.violated[i]) {
          reportFatal(fmt::format(fmt::runtime(texts.unexpected), i + 1), 0.0);
        } else if (latch.wheels[i]) {
          if (report) {
            reportInfo(fmt::format(fmt::runtime(texts.recoveredClosing), i + 1), 0.0);
          }
          latch.wheels[i] = false;
        }
      }
      if (report) {
        reportInfo(texts.end, 0.0);
      }
      latch.breakOpen = false;
    }
    return latch.breakOpen;
  }
  const std::string unit = getParameterUnit(texts.unitParameter);
  for (int i = 0; i < 4; ++i) {
    if (group.violated[i] && !latch.wheels[i]) {
      if (report) {
        if (!latch.breakOpen) {
          reportError(texts.opening, 0.0);
          latch.breakOpen = true;
        }
        reportMessage(texts.perWheelSeverity,
                      fmt::format(fmt::runtime(texts.perWheel), i + 1, group.values[i], limits.minimum[i], unit,
                                  limits.maximum[i], unit),
                      0.0);
      }
      latch.wheels[i] = true;
    } else if (!group.violated[i] && latch.wheels[i]) {
      if (report) {
        reportInfo(fmt::format(fmt::runtime(texts.recovered), i + 1), 0.0);
      }
      latch.wheels[i] = false;
    }
  }
  breakFlag = true;
  if (type == TimelineDefinitions::CHECK_EVERY_STEP && report) {
    reportDebugMsg(texts.currentPrefix, group.values, texts.currentSuffix);
  }
  return latch.breakOpen;
}

void ReactionWheelsHandler::reportDebugMsg(const std::string& prefix, const double* values,
                                           const std::string& suffix) {
  reportDebug(fmt::format("{}{:.6g}, {:.6g}, {:.6g}, {:.6g}{}", prefix, values[0], values[1], values[2], values[3],
                          suffix),
              0.0);
}

bool ReactionWheelsHandler::getInWmmMomentumError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  const int wheelCount = engine.getNumOfRW();
  if (wheelCount == 3) {
    static const GroupTexts_s texts = {
        PID_AC_RW_WMM_MOMENTUMMIN,
        "WMM RW momentum(s) out of allowed range(s)",
        "WMM reaction wheel {}, momentum value: {:.6g}. Out of range: {:.6g} [{}] to {:.6g} [{}]",
        MessageDefinitions::MS_INFO,
        "WMM reaction wheel {}, momentum out of range recovered.",
        "WMM Reaction wheel {}, momentum out of range recovered.",
        "End of WMM RW momentum out of range break",
        "UNEXPECTED WHEEL IN MOMENTUM ERROR STATE. WMM Reaction wheel {}",
        "Current WMM RW momentum: ",
        " [N*m*s]"};
    double minimum[4];
    double maximum[4];
    engine.getWheelMinMomentum(minimum);
    engine.getWheelMaxMomentum(maximum);
    const GroupLimits_s limits(minimum, maximum);
    getInWheelGroupError(texts, limits, wmmMomentum, wmmMomentumLatch, skip, report, type, breakFlag);
  } else if (wheelCount == 4) {
    getInAssemblyMomentumError(skip, report, type, breakFlag);
  } else if (!wmmMomentum.inRange) {
    breakFlag = true;
  }
  return wmmMomentumLatch.breakOpen || assemblyLatch;
}

bool ReactionWheelsHandler::getInAssemblyMomentumError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  if (skip || wmmMomentum.inRange) {
    if (assemblyLatch) {
      if (report) {
        reportInfo("End of WMM RW assembly momentum out of range break", 0.0);
      }
      assemblyLatch = false;
    }
    return assemblyLatch;
  }
  if (!assemblyLatch) {
    if (report) {
      reportError(fmt::format("WMM RW assembly momentum value: {:.6g} above maximum allowed: {:.6g} [{}]",
                              wmmMomentum.values[0], engine.getMaxAssemblyMomentum(),
                              getParameterUnit(PID_AC_RW_WMM_MOMENTUMMIN)),
                  0.0);
    }
    assemblyLatch = true;
  }
  breakFlag = true;
  if (type == TimelineDefinitions::CHECK_EVERY_STEP && report) {
    reportDebug(fmt::format("Current WMM RW assembly momentum: {:.6g} [N*m*s]", wmmMomentum.values[0]), 0.0);
  }
  return assemblyLatch;
}

bool ReactionWheelsHandler::getInWmmTorqueError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  // A skipped step leaves an open torque break as it is.
  if (skip) {
    return false;
  }
  static const GroupTexts_s texts = {
      PID_AC_RW_WMM_TORQUEMIN,
      "WMM RW torque(s) out of allowed range(s)",
      "WMM reaction wheel {}, torque value: {:.6g}. Out of range: {:.6g} [{}] to {:.6g} [{}]",
      MessageDefinitions::MS_ERROR,
      "WMM reaction wheel {}, torque out of range recovered.",
      "WMM reaction wheel {}, torque out of range recovered.",
      "End of WMM RW torque out of range break",
      "UNEXPECTED WHEEL IN TORQUE ERROR STATE. WMM reaction wheel {}",
      "Current WMM RW torque: ",
      " [N*m]"};
  double minimum[4];
  double maximum[4];
  for (int i = 0; i < 4; ++i) {
    minimum[i] = engine.getMinRwTorque(i);
    maximum[i] = engine.getMaxRwTorque(i);
  }
  const GroupLimits_s limits(minimum, maximum);
  return getInWheelGroupError(texts, limits, wmmTorque, wmmTorqueLatch, skip, report, type, breakFlag);
}

bool ReactionWheelsHandler::getInTorqueError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  static const GroupTexts_s texts = {
      PID_AC_RWTORQUEMIN,
      "RW worst case torque(s) out of allowed range(s)",
      "Reaction wheel {}, worst case torque value: {:.6g}. Out of range: {:.6g} [{}] to {:.6g} [{}]",
      MessageDefinitions::MS_INFO,
      "Reaction wheel {}, torque out of range recovered.",
      "Reaction wheel {}, torque out of range recovered.",
      "End of RW worst case torque out of range break",
      "UNEXPECTED WHEEL IN TORQUE ERROR STATE. Reaction wheel {}",
      "Current RW Torque: ",
      " [N*m]"};
  return getInWheelGroupError(texts, GroupLimits_s(minTorque, maxTorque), torque, torqueLatch, skip, report, type,
                              breakFlag);
}

bool ReactionWheelsHandler::getInExcursionError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  static const GroupTexts_s texts = {
      PID_AC_RWEXCURSIONMIN,
      "RW excursion(s) out of allowed range(s)",
      "Reaction wheel {}, excursion value: {:.6g}. Out of range: {:.6g} [{}] to {:.6g} [{}]",
      MessageDefinitions::MS_INFO,
      "Reaction wheel {}, excursion out of range recovered.",
      "Reaction wheel {}, excursion out of range recovered.",
      "End of RW Excursion out of range break",
      "UNEXPECTED WHEEL IN EXCURSION ERROR STATE. Reaction wheel {}",
      "Current RW Excursion: ",
      " [N*m*s]"};
  return getInWheelGroupError(texts, GroupLimits_s(minExcursion, maxExcursion), excursion, excursionLatch, skip,
                              report, type, breakFlag);
}

bool ReactionWheelsHandler::getInRateError(const double* rate, bool skip, bool report, CheckType_e type,
                                           bool& breakFlag) {
  return getInBodyMotionError("velocity", PID_AC_SCANGVELMAX, rate, maxRate, maxRateAxis, rateLatches, skip, report,
                              type, breakFlag);
}

bool ReactionWheelsHandler::getInAccelerationError(const double* acc, bool skip, bool report, CheckType_e type,
                                                   bool& breakFlag) {
  return getInBodyMotionError("acceleration", PID_AC_SCANGACCMAX, acc, maxAcceleration, maxAccelerationAxis,
                              accelerationLatches, skip, report, type, breakFlag);
}

bool ReactionWheelsHandler::getInBodyMotionError(const char* name, ParameterID_e unitParameter, const double* values,
                                                 double normLimit, const double* axisLimits, bool* latches, bool skip,
                                                 bool report, CheckType_e type, bool& breakFlag) {
  static const char* const kAxisPrefixes[3] = {"SC X Axis:", "SC Y Axis:", "SC Z Axis:"};
  getInValueError("", name, unitParameter, MathUtils::normVector(values), normLimit, latches[0], skip, report, type,
                  breakFlag);
  for (int k = 0; k < 3; ++k) {
    getInValueError(kAxisPrefixes[k], name, unitParameter, values[k], axisLimits[k], latches[k + 1], skip, report,
                    type, breakFlag);
  }
  return latches[0] || latches[1] || latches[2] || latches[3];
}

void ReactionWheelsHandler::getInValueError(const char* prefix, const char* name, ParameterID_e unitParameter,
                                            double value, double limit, bool& latch, bool skip, bool report,
                                            CheckType_e type, bool& breakFlag) {
  if (limit <= 0.0) {
    return;
  }
  if (std::fabs(value) > limit && !skip) {
    if (!latch) {
      if (report) {
        reportError(fmt::format("{}Attitude angular {} value: {:.6g} above maximum allowed: {:.6g} [{}]", prefix, name,
                                value, limit, getParameterUnit(unitParameter)),
                    0.0);
      }
      latch = true;
    }
    breakFlag = true;
    if (type == TimelineDefinitions::CHECK_EVERY_STEP && report) {
      reportDebug(fmt::format("{}Current attitude angular {}: {:.6g} [{}]", prefix, name, value,
                              getParameterUnit(unitParameter)),
                  0.0);
    }
  } else if (latch) {
    if (report) {
      reportInfo(fmt::format("{}End of attitude angular {} break", prefix, name), 0.0);
    }
    latch = false;
  }
}

}  // namespace sims
