#include "attitude/generation/HgaHandler.h"

#include "attitude/config/MathUtils.h"
#include "attitude/generation/AntennaGeometry.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

namespace sims {

using namespace ConfigDefinitions;
using TimelineDefinitions::CheckType_e;

void HgaHandler::Envelope::read(const ConfigHandlerIF& config, ParameterID_e id, const char* name) {
  int n = 0;
  std::unique_ptr<MaskCoord_s[]> mask(config.getParameterMaskValue(id, name, n));
  count = 0;
  vertices.reset();
  if (n <= 0 || !mask) {
    return;
  }
  vertices.reset(new double[n][2]);
  for (int i = 0; i < n; ++i) {
    vertices[i][0] = mask[i].azimuth;
    vertices[i][1] = mask[i].elevation;
  }
  count = n;
}

bool HgaHandler::Envelope::isFree(double azimuth, double elevation) const {
  const double point[2] = {azimuth, elevation};
  return count == 0 || MathUtils::pointInPolygon(count, vertices.get(), point);
}

HgaHandler::HgaHandler(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry), ConfigHandlerIF(registry), spacecraftId(-1), earthId(-1) {
  setMessagePrefix("HgaHandler");
  doCleanup();
  resetConstraintFlags();
}

HgaHandler::~HgaHandler() = default;

void HgaHandler::doCleanup() {
  elevationMin = elevationMax = elevationRateMax = elevationAccMax = 0.0;
  azimuthMin = azimuthMax = azimuthRateMax = azimuthAccMax = 0.0;
  shadeEnvelope = Envelope();
  plumeEnvelope = Envelope();
  repositioningDuration = 0.0;
  repositioningBlockDurationMin = 0.0;
  MathUtils::nullMatrix(hgaToSc);
  repositioningCheckDefined = false;
  constraintsDefined = false;
  matrixDefined = false;
  cleanupUpdatedData();
}

void HgaHandler::cleanup() { doCleanup(); }

void HgaHandler::cleanupUpdatedData() {
  position[0] = position[1] = 0.0;
  rates[0] = rates[1] = 0.0;
  accelerations[0] = accelerations[1] = 0.0;
  achievable[0] = achievable[1] = 0.0;
  outOfRange = false;
  inShade = false;
  inPlume = false;
  ratesOk = true;
  accelerationsOk = true;
  pathOk = true;
}

void HgaHandler::resetConstraintFlags() {
  rangeLatch = shadeLatch = plumeLatch = ratesLatch = accelerationsLatch = repositioningLatch = false;
  repositioning = false;
  solution1Usable = true;
  solution2Usable = true;
  repositioningEndTime = 0.0;
}

bool HgaHandler::configureConstraintChecks() {
  try {
    elevationMin = getParameterDoubleValue(PID_AC_HGAELANGMIN, "AC_HGAELANGMIN");
    elevationMax = getParameterDoubleValue(PID_AC_HGAELANGMAX, "AC_HGAELANGMAX");
    elevationRateMax = getParameterDoubleValue(PID_AC_HGAELANGVELMAX, "AC_HGAELANGVELMAX");
    elevationAccMax = getParameterDoubleValue(PID_AC_HGAELANGACCMAX, "AC_HGAELANGACCMAX");
    azimuthMin = getParameterDoubleValue(PID_AC_HGAAZANGMIN, "AC_HGAAZANGMIN");
    azimuthMax = getParameterDoubleValue(PID_AC_HGAAZANGMAX, "AC_HGAAZANGMAX");
    azimuthRateMax = getParameterDoubleValue(PID_AC_HGAAZANGVELMAX, "AC_HGAAZANGVELMAX");
    azimuthAccMax = getParameterDoubleValue(PID_AC_HGAAZANGACCMAX, "AC_HGAAZANGACCMAX");
    shadeEnvelope.read(*this, PID_AC_HGASHADEMASK, "AC_HGASHADEMASK");
    plumeEnvelope.read(*this, PID_AC_HGAPLUMEMASK, "AC_HGAPLUMEMASK");
    repositioningDuration = getParameterDoubleValue(PID_AC_HGAREPOSDURATION, "AC_HGAREPOSDURATION");
    repositioningBlockDurationMin = getParameterDoubleValue(PID_AC_HGAREPOSDURATIONMIN, "AC_HGAREPOSDURATIONMIN");
    getParameterMat33Value(PID_AC_HGA2SC, "AC_HGA2SC", hgaToSc);
  } catch (const std::exception& error) {
    reportFatal(error.what(), 0.0);
    return false;
  }
  repositioningCheckDefined = repositioningDuration > 0.0 || repositioningBlockDurationMin > 0.0;
  // The plume envelope alone does not make the antenna checked.
  constraintsDefined = elevationMax > elevationMin || azimuthMax > azimuthMin || elevationRateMax > 0.0 ||
                       elevationAccMax > 0.0 || azimuthRateMax > 0.0 || azimuthAccMax > 0.0 ||
                       shadeEnvelope.count > 0;
  matrixDefined = false;
  for (const auto& row : hgaToSc) {
    for (double element : row) {
      matrixDefined = matrixDefined || element != 0.0;
    }
  }
  return true;
}

bool HgaHandler::notifyEnvironmentInitialised(EnvironmentHandler* environment) {
  return AntennaGeometry::readObjectIds(*this, "HGA", *environment, earthId, spacecraftId);
}

bool HgaHandler::getEarthDirection(double t, const double* q, EnvironmentHandler& environment, double* out) {
  return AntennaGeometry::earthDirection(*this, "HGA", environment, t, q, earthId, spacecraftId, hgaToSc, matrixDefined,
                                         out);
}

void HgaHandler::evaluate(Solution& solution) const {
  solution.inRange = (elevationMax <= elevationMin ||
                      (elevationMin <= solution.elevation && solution.elevation <= elevationMax)) &&
                     (azimuthMax <= azimuthMin || (azimuthMin <= solution.azimuth && solution.azimuth <= azimuthMax));
  solution.shadeFree = shadeEnvelope.isFree(solution.azimuth, solution.elevation);
  solution.plumeFree = plumeEnvelope.isFree(solution.azimuth, solution.elevation);
}

bool HgaHandler::update(double t, const double* q, const double* rate, const double* acc,
                        EnvironmentHandler* environment, bool timelineMode, const PointingBlock* block,
                        BlockDefinition* definition) {
  cleanupUpdatedData();
  if (!constraintsDefined) {
    return true;
  }
  double e[3];
  if (!getEarthDirection(t, q, *environment, e)) {
    return false;
  }
  // Adding 0 turns a negative zero into 0 for the messages.
  const double rawElevation = std::atan2(-e[2], e[0]) * MathUtils::RAD_TO_DEG + 0.0;
  const double rawAzimuth = std::asin(e[1]) * MathUtils::RAD_TO_DEG + 0.0;

  // Solution 1 folds the elevation into (-90, 90]; solution 2 is the same
  // direction reached over the other side of the elevation axis. The antenna
  // at (E, A) looks along (cos A cos E, sin A, -cos A sin E): turning the
  // elevation by 180 degrees keeps that direction only with the azimuth
  // mirrored to -180 - A (A - 180 would look at the Earth's mirror image
  // across the X-Z plane).
  Solution first;
  const double e1 = rawElevation > 90.0 ? rawElevation - 360.0 : rawElevation;
  const bool folded = !(e1 > -90.0);
  const double a1 = folded ? -180.0 - rawAzimuth : rawAzimuth;
  first.elevation = folded ? e1 + 180.0 : e1;
  first.azimuth = a1 > -270.0 ? a1 : a1 + 360.0;
  Solution second;
  second.elevation = first.elevation - 180.0;
  second.azimuth = -180.0 - first.azimuth;
  if (second.azimuth <= -270.0) {
    second.azimuth += 360.0;
  }
  evaluate(first);
  evaluate(second);
  outOfRange = !first.inRange && !second.inRange;

  const Solution& chosen = !first.usable() && second.usable() ? second : first;
  position[0] = chosen.elevation;
  position[1] = chosen.azimuth;
  if (!first.usable() && !second.usable() && !outOfRange) {
    const Solution& reference = first.inRange ? first : second;
    inShade = !reference.shadeFree;
    inPlume = !reference.plumeFree;
  }

  achievable[0] = position[0];
  achievable[1] = position[1];
  if (outOfRange) {
    if (elevationMax > elevationMin) {
      achievable[0] = std::min(std::max(position[0], elevationMin), elevationMax);
    }
    if (azimuthMax > azimuthMin) {
      achievable[1] = std::min(std::max(position[1], azimuthMin), azimuthMax);
    }
  }

  AntennaGeometry::axisValues(rate, position[0], rates[0], rates[1]);
  AntennaGeometry::axisValues(acc, position[0], accelerations[0], accelerations[1]);
  ratesOk = !((elevationRateMax > 0.0 && rates[0] > elevationRateMax) ||
              (azimuthRateMax > 0.0 && rates[1] > azimuthRateMax));
  accelerationsOk = !((elevationAccMax > 0.0 && accelerations[0] > elevationAccMax) ||
                      (azimuthAccMax > 0.0 && accelerations[1] > azimuthAccMax));

  if (repositioningCheckDefined && timelineMode) {
    const bool motionOk = ratesOk && accelerationsOk;
    solution1Usable = solution1Usable && first.usable() && motionOk;
    solution2Usable = solution2Usable && second.usable() && motionOk;
    if (!solution1Usable && !solution2Usable) {
      pathOk = false;
    }
    if (repositioningDuration > 0.0 && !pathOk && !repositioning) {
      repositioning = true;
      repositioningEndTime = t + repositioningDuration;
    }
    if (!startBlockRepositioning(block, definition)) {
      return false;
    }
    if (repositioning && t >= repositioningEndTime) {
      pathOk = true;
      solution1Usable = true;
      solution2Usable = true;
      repositioning = false;
    }
  }
  return true;
}

void HgaHandler::updateAttitudeData(TimelineDefinitions::AttitudeData_s& record) {
  record.hgaElevation = position[0];
  record.hgaAzimuth = position[1];
  record.hgaElevationRate = rates[0];
  record.hgaAzimuthRate = rates[1];
  record.hgaElevationAcc = accelerations[0];
  record.hgaAzimuthAcc = accelerations[1];
  record.hgaLimitedElevation = achievable[0];
  record.hgaLimitedAzimuth = achievable[1];
  record.hgaDataValid = true;
}

std::string HgaHandler::currentPosition() const {
  return fmt::format("Current HGA position: {:.6g} [deg] in elevation and {:.6g} [deg] in azimuth", position[0],
                     position[1]);
}

bool HgaHandler::regionCheck(bool condition, bool& latch, const char* region, const char* end, bool skip, bool report,
                             CheckType_e type, bool& breakFlag) {
  const auto inside = [&] {
    return fmt::format("HGA pointing direction inside {}: {:.6g} [deg] in elevation and {:.6g} [deg] in azimuth",
                       region, position[0], position[1]);
  };
  const auto current = [this] { return currentPosition(); };
  return AntennaGeometry::latchedCheck(*this, condition, latch, skip, report, type, breakFlag, inside, end, current);
}

bool HgaHandler::getOutOfAllowedRangeError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  const auto rangeText = [&] {
    const std::string unit = getParameterUnit(PID_AC_HGAELANGMIN);
    return fmt::format(
        "HGA out of allowed range: {:.6g} to {:.6g} [{}] in elevation and {:.6g} to {:.6g} [{}] in azimuth",
        elevationMin, elevationMax, unit, azimuthMin, azimuthMax, unit);
  };
  const auto current = [this] { return currentPosition(); };
  return AntennaGeometry::latchedCheck(*this, outOfRange, rangeLatch, skip, report, type, breakFlag, rangeText,
                                       "End of HGA out of range break", current);
}

bool HgaHandler::getInShadeError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  return regionCheck(inShade, shadeLatch, "shading region", "End of HGA shading region break", skip, report, type,
                     breakFlag);
}

bool HgaHandler::getInPlumeError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  return regionCheck(inPlume, plumeLatch, "plume impingement region", "End of HGA plume impingement region break",
                     skip, report, type, breakFlag);
}

bool HgaHandler::getInRatesError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  const auto unit = [this] { return std::string(getParameterUnit(PID_AC_HGAELANGVELMAX)); };
  const AntennaGeometry::AxisLimits limits{"HGA", "rates", unit, elevationRateMax, azimuthRateMax, rates[0], rates[1], ""};
  return AntennaGeometry::axisLimitCheck(*this, limits, ratesOk, ratesLatch, skip, report, type, breakFlag);
}

bool HgaHandler::getInAccelError(bool skip, bool report, CheckType_e type, bool& breakFlag) {
  const auto unit = [this] { return std::string(getParameterUnit(PID_AC_HGAELANGACCMAX)); };
  const AntennaGeometry::AxisLimits limits{"HGA",           "accelerations",  unit,
                                           elevationAccMax, azimuthAccMax,    accelerations[0],
                                           accelerations[1], ""};
  return AntennaGeometry::axisLimitCheck(*this, limits, accelerationsOk, accelerationsLatch, skip, report, type,
                                         breakFlag);
}

bool HgaHandler::getInPathError(bool skip, bool report, bool& breakFlag) {
  return AntennaGeometry::latchedCheck(*this, !pathOk, repositioningLatch, skip, report,
                                       TimelineDefinitions::CHECK_NONE, breakFlag,
                                       "HGA requires repositioning to allow continuous tracking",
                                       "End of HGA requiring repositioning break", "");
}

bool HgaHandler::getInError(bool skip, bool report, CheckType_e type, bool& breakFlag, bool withPath) {
  bool result = getOutOfAllowedRangeError(skip, report, type, breakFlag);
  result = getInShadeError(skip, report, type, breakFlag) || result;
  result = getInPlumeError(skip, report, type, breakFlag) || result;
  result = getInRatesError(skip, report, type, breakFlag) || result;
  result = getInAccelError(skip, report, type, breakFlag) || result;
  if (withPath) {
    result = getInPathError(skip, report, breakFlag) || result;
  }
  return result;
}

}  // namespace sims
