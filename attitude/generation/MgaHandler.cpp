#include "attitude/generation/MgaHandler.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/StringUtils.h"
#include "attitude/generation/AntennaGeometry.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

namespace sims {

using namespace ConfigDefinitions;
using TimelineDefinitions::CheckType_e;

void MgaHandler::MgaStatusData_s::clearStep() {
  const bool latches[4] = {rangeLatch, fovLatch, ratesLatch, accelerationsLatch};
  *this = MgaStatusData_s();
  rangeLatch = latches[0];
  fovLatch = latches[1];
  ratesLatch = latches[2];
  accelerationsLatch = latches[3];
}

MgaHandler::MgaHandler(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry),
      ConfigHandlerIF(registry),
      spacecraftId(-1),
      earthId(-1),
      fovRadius(0.0),
      constraintsDefined(false),
      matrixDefined(false),
      defaultRequest(MGA_REQUEST_NONE) {
  setMessagePrefix("MgaHandler");
  MathUtils::nullMatrix(mgaToSc);
  doCleanup();
}

MgaHandler::~MgaHandler() = default;

std::string MgaHandler::getPointingCaseToStr(int pointingCase) {
  switch (pointingCase) {
    case MGA_CASE_COMBINED:
      return "COMBINED";
    case MGA_CASE_MINUS_Y:
      return "-Y AXIS";
    case MGA_CASE_PLUS_Y:
      return "+Y AXIS";
    default:
      return "UNKNOWN";
  }
}

void MgaHandler::doCleanup() {
  elevationMin = elevationMax = elevationRateMax = elevationAccMax = 0.0;
  azimuthMin = azimuthMax = azimuthRateMax = azimuthAccMax = 0.0;
  cleanupUpdatedData();
}

void MgaHandler::cleanup() { doCleanup(); }

void MgaHandler::cleanupUpdatedData() {
  for (MgaStatusData_s& record : cases) {
    record.clearStep();
  }
}

void MgaHandler::resetConstraintFlags() {
  for (MgaStatusData_s& record : cases) {
    record.rangeLatch = record.fovLatch = record.ratesLatch = record.accelerationsLatch = false;
  }
}

bool MgaHandler::configureConstraintChecks() {
  std::string request;
  try {
    elevationMin = getParameterDoubleValue(PID_AC_MGAELANGMIN, "AC_MGAELANGMIN");
    elevationMax = getParameterDoubleValue(PID_AC_MGAELANGMAX, "AC_MGAELANGMAX");
    elevationRateMax = getParameterDoubleValue(PID_AC_MGAELANGVELMAX, "AC_MGAELANGVELMAX");
    elevationAccMax = getParameterDoubleValue(PID_AC_MGAELANGACCMAX, "AC_MGAELANGACCMAX");
    azimuthMin = getParameterDoubleValue(PID_AC_MGAAZANGMIN, "AC_MGAAZANGMIN");
    azimuthMax = getParameterDoubleValue(PID_AC_MGAAZANGMAX, "AC_MGAAZANGMAX");
    azimuthRateMax = getParameterDoubleValue(PID_AC_MGAAZANGVELMAX, "AC_MGAAZANGVELMAX");
    azimuthAccMax = getParameterDoubleValue(PID_AC_MGAAZANGACCMAX, "AC_MGAAZANGACCMAX");
    // The parameter is the beam cone's diameter.
    fovRadius = getParameterDoubleValue(PID_AC_MGAFOV, "AC_MGAFOV") / 2.0;
    getParameterMat33Value(PID_AC_MGA2SC, "AC_MGA2SC", mgaToSc);
    request = StringUtils::toUpper(getParameterStringValue(PID_AC_MGADEFAULTREQUEST, "AC_MGADEFAULTREQUEST"));
  } catch (const std::exception& error) {
    reportFatal(error.what(), 0.0);
    return false;
  }
  constraintsDefined = elevationMax > elevationMin || azimuthMax > azimuthMin || elevationRateMax > 0.0 ||
                       elevationAccMax > 0.0 || azimuthRateMax > 0.0 || azimuthAccMax > 0.0 || fovRadius > 0.0;
  matrixDefined = false;
  for (const auto& row : mgaToSc) {
    for (double element : row) {
      matrixDefined = matrixDefined || element != 0.0;
    }
  }
  defaultRequest = MGA_REQUEST_TRACK;
  if (request == "STOW") {
    defaultRequest = MGA_REQUEST_STOW;
  } else if (request != "TRACK") {
    reportError("Unknow MGA Default request type (stow/track): '" + request + "'", 0.0);
    return false;
  }
  return true;
}

bool MgaHandler::notifyEnvironmentInitialised(EnvironmentHandler* environment) {
  if (!constraintsDefined) {
    return true;
  }
  return AntennaGeometry::readObjectIds(*this, "MGA", *environment, earthId, spacecraftId);
}

bool MgaHandler::getEarthDirection(double t, const double* q, EnvironmentHandler& environment, double* out) {
  return AntennaGeometry::earthDirection(*this, "MGA", environment, t, q, earthId, spacecraftId, mgaToSc, matrixDefined,
                                         out);
}

bool MgaHandler::update(double t, const double* q, const double* rate, const double* acc,
                        EnvironmentHandler* environment, bool, const PointingBlock* block,
                        BlockDefinition* definition) {
  if (!constraintsDefined) {
    return true;
  }
  cleanupUpdatedData();
  int request = MGA_REQUEST_NONE;
  if (!resolveRequest(block, definition, request)) {
    return false;
  }
  if (request == MGA_REQUEST_STOW) {
    for (MgaStatusData_s& record : cases) {
      record.status.boomRotation = -180.0;
      record.status.dishOrientation = 180.0;
      record.status.isStowed = true;
    }
    return true;
  }
  if (request != MGA_REQUEST_TRACK) {
    reportError("Invalid MGA pointing request for MGA constraints check", 0.0);
    return false;
  }
  double e[3];
  if (!getEarthDirection(t, q, *environment, e)) {
    return false;
  }
  trackEarth(e, rate, acc);
  return true;
}

void MgaHandler::trackEarth(const double* e, const double* rate, const double* acc) {
  const bool alongZ = std::fabs(e[0]) <= EPSILON && std::fabs(e[1]) <= EPSILON;
  const double phi = alongZ ? -90.0 : std::atan2(e[1], e[0]) * MathUtils::RAD_TO_DEG;
  const double b1 = getBoomRotation(phi, 90.0);
  const double b2 = getBoomRotation(phi, 270.0);
  computePointingCase(b1, 90.0, rate, acc, e, cases[MGA_CASE_MINUS_Y]);
  computePointingCase(b2, 270.0, rate, acc, e, cases[MGA_CASE_PLUS_Y]);

  double boom = 90.0;
  double offset = 90.0;
  if (azimuthMax > azimuthMin) {
    if (azimuthMin < b1 && b1 < azimuthMax) {
      boom = b1;
    } else if (azimuthMin < b2 && b2 < azimuthMax) {
      boom = b2;
      offset = 270.0;
    } else if (b1 > azimuthMax) {
      boom = azimuthMax;
    } else if (b1 < azimuthMin) {
      boom = azimuthMin;
    }
  }
  computePointingCase(boom, offset, rate, acc, e, cases[MGA_CASE_COMBINED]);
}

double MgaHandler::getBoomRotation(double a, double b) {
  const double angle = std::fmod(a + b, 360.0);
  return angle > 180.0 ? angle - 360.0 : angle;
}

double MgaHandler::getDishOrientation(const double* w) {
  if (std::fabs(w[1]) <= EPSILON && std::fabs(w[2]) <= EPSILON) {
    return 0.0;
  }
  const double dish = std::fmod(std::atan2(w[2], w[1]) * MathUtils::RAD_TO_DEG + 360.0, 360.0);
  return dish + EPSILON > 360.0 ? 0.0 : dish;
}

void MgaHandler::updateLookAtVector(double boom, double offset, double dish, double* lookAt,
                                    double* direction) const {
  const double longitude = std::fmod(boom - offset, 360.0);
  const double latitude = std::asin(std::sin(dish * MathUtils::DEG_TO_RAD)) * MathUtils::RAD_TO_DEG;
  MathUtils::anglesToVector(longitude, latitude, direction);
  if (matrixDefined) {
    MathUtils::multiplyMV(mgaToSc, direction, lookAt);
    MathUtils::normaliseVector(lookAt);
  } else {
    MathUtils::copyVect(direction, lookAt);
  }
}

void MgaHandler::updateAzimuthAndElevation(const double* v, double& azimuth, double& elevation) {
  if (std::fabs(v[0]) > EPSILON || std::fabs(v[1]) > EPSILON) {
    MathUtils::vectorToAngles(v, azimuth, elevation);
    if (azimuth - EPSILON < -180.0) {
      azimuth = 180.0;
    }
  } else {
    azimuth = 0.0;
    elevation = v[2] > 0.0 ? 90.0 : -90.0;
  }
}

void MgaHandler::computePointingCase(double boom, double offset, const double* rate, const double* acc,
                                     const double* e, MgaStatusData_s& record) const {
  TimelineDefinitions::MgaStatus& status = record.status;
  const double a = boom - EPSILON < -180.0 ? 180.0 : boom;
  status.boomRotation = a;
  record.outOfRange = azimuthMax > azimuthMin && (a < azimuthMin || a > azimuthMax);

  const double zAxis[3] = {0.0, 0.0, 1.0};
  double w[3];
  MathUtils::rotateVector(e, zAxis, -a, w);
  status.dishOrientation = getDishOrientation(w);

  double direction[3];
  updateLookAtVector(a, offset, status.dishOrientation, status.lookAt.data(), direction);
  updateAzimuthAndElevation(status.lookAt.data(), status.azimuth, status.elevation);

  status.angle = MathUtils::computeAngle(e, direction);
  record.outOfFov = fovRadius > 0.0 && status.angle > fovRadius;

  AntennaGeometry::axisValues(rate, status.elevation, status.elevationRate, status.azimuthRate);
  AntennaGeometry::axisValues(acc, status.elevation, status.elevationAcc, status.azimuthAcc);
  record.ratesOk = !(elevationRateMax > 0.0 && status.elevationRate > elevationRateMax) &&
                   !(azimuthRateMax > 0.0 && status.azimuthRate > azimuthRateMax);
  record.accelerationsOk = !(elevationAccMax > 0.0 && status.elevationAcc > elevationAccMax) &&
                           !(azimuthAccMax > 0.0 && status.azimuthAcc > azimuthAccMax);
}

void MgaHandler::updateAttitudeData(TimelineDefinitions::AttitudeData_s& record) {
  if (!constraintsDefined) {
    return;
  }
  for (int i = 0; i < 3; ++i) {
    record.mgaStatus[i] = cases[i].status;
  }
  record.mgaDataValid = true;
}

bool MgaHandler::getOutOfAllowedRangeError(int pointingCase, bool skip, bool report, CheckType_e type,
                                           bool& breakFlag) {
  MgaStatusData_s& record = cases[pointingCase];
  const auto rangeText = [&] {
    const std::string unit = getParameterUnit(PID_AC_MGAELANGMIN);
    return fmt::format("MGA out of allowed range: {:.6g} ({:.0f} to {:.0f}) [{}] in elevation and {:.6g} ({:.0f} to "
                       "{:.0f}) [{}] in azimuth, for case: {}",
                       record.status.elevation, elevationMin, elevationMax, unit, record.status.azimuth, azimuthMin,
                       azimuthMax, unit, getPointingCaseToStr(pointingCase));
  };
  const auto end = [&] { return "End of MGA out of range break, for case: " + getPointingCaseToStr(pointingCase); };
  const auto current = [&] {
    return fmt::format("Current MGA position: {:.6g} [deg] in elevation and {:.6g} [deg] in azimuth, for case: {}",
                       record.status.elevation, record.status.azimuth, getPointingCaseToStr(pointingCase));
  };
  return AntennaGeometry::latchedCheck(*this, record.outOfRange, record.rangeLatch, skip, report, type, breakFlag,
                                       rangeText, end, current);
}

bool MgaHandler::getOutOfFovError(int pointingCase, bool skip, bool report, CheckType_e type, bool& breakFlag) {
  MgaStatusData_s& record = cases[pointingCase];
  const auto fovText = [&] {
    return fmt::format("Earth is out of MGA FOV, Earth angle {:.6g} greater than FOV radius {:.0f} [{}], for case: {}",
                       record.status.angle, fovRadius, getParameterUnit(PID_AC_MGAFOV),
                       getPointingCaseToStr(pointingCase));
  };
  const auto end = [&] { return "End of Earth is out of MGA FOV break, for case: " + getPointingCaseToStr(pointingCase); };
  const auto current = [&] {
    return fmt::format("Current Earth to MGA angle {:.6g} [{}], for case: {}", record.status.angle,
                       getParameterUnit(PID_AC_MGAFOV), getPointingCaseToStr(pointingCase));
  };
  return AntennaGeometry::latchedCheck(*this, record.outOfFov, record.fovLatch, skip, report, type, breakFlag,
                                       fovText, end, current);
}

bool MgaHandler::axisCheck(int pointingCase, bool rates, bool skip, bool report, CheckType_e type, bool& breakFlag) {
  MgaStatusData_s& record = cases[pointingCase];
  const auto unit = [&] { return std::string(getParameterUnit(rates ? PID_AC_MGAELANGVELMAX : PID_AC_MGAELANGACCMAX)); };
  const auto suffix = [&] { return ", for case: " + getPointingCaseToStr(pointingCase); };
  const AntennaGeometry::AxisLimits limits{"MGA",
                                           rates ? "rates" : "accelerations",
                                           unit,
                                           rates ? elevationRateMax : elevationAccMax,
                                           rates ? azimuthRateMax : azimuthAccMax,
                                           rates ? record.status.elevationRate : record.status.elevationAcc,
                                           rates ? record.status.azimuthRate : record.status.azimuthAcc,
                                           suffix};
  return AntennaGeometry::axisLimitCheck(*this, limits, rates ? record.ratesOk : record.accelerationsOk,
                                         rates ? record.ratesLatch : record.accelerationsLatch, skip, report, type,
                                         breakFlag);
}

bool MgaHandler::getInRatesError(int pointingCase, bool skip, bool report, CheckType_e type, bool& breakFlag) {
  return axisCheck(pointingCase, true, skip, report, type, breakFlag);
}

bool MgaHandler::getInAccelError(int pointingCase, bool skip, bool report, CheckType_e type, bool& breakFlag) {
  return axisCheck(pointingCase, false, skip, report, type, breakFlag);
}

bool MgaHandler::getInError(bool skip, bool report, CheckType_e type, bool&, bool withFov) {
  for (int pointingCase : {MGA_CASE_COMBINED, MGA_CASE_MINUS_Y, MGA_CASE_PLUS_Y}) {
    const MgaStatusData_s& record = cases[pointingCase];
    if (type == TimelineDefinitions::CHECK_EVERY_STEP && report && record.status.isStowed) {
      reportDebug("Current MGA position: STOWED, for case: " + getPointingCaseToStr(pointingCase), 0.0);
    }
    const bool caseSkip = skip || record.status.isStowed;
    // Violations are reported, never flagged to the caller.
    bool local = false;
    getOutOfAllowedRangeError(pointingCase, caseSkip, report, type, local);
    if (withFov) {
      getOutOfFovError(pointingCase, caseSkip, report, type, local);
    }
    getInRatesError(pointingCase, caseSkip, report, type, local);
    getInAccelError(pointingCase, caseSkip, report, type, local);
  }
  return false;
}

}  // namespace sims
