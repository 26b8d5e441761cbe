/*
 * Computes the yaw that brings the solar array axis to a wanted angle from the Sun while the
 * boresight points to nadir, and stores related array, Sun tracking and planning settings of a
 * block. getNadirPOYawAngle finds nadir through getTargetDirection, so a track target must be set,
 * and then passes it to getNadirPOAxes for the Sun geometry. The Sun tracking setter and getter
 * work on a phase angle of their own.
 */
#include "attitude/config/MathUtils.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <cmath>

namespace sims {

using Math = MathUtils;

// Solves the spherical triangle of array axis, Sun and pointing direction. Its known sides are
// boresight to array (alpha), nadir to Sun (beta) and the wanted array to Sun angle, all in
// degrees; the yaw is the angle at the pointing direction. Outputs are written only on success.
bool BlockDefinition::getNadirPOAxes(double t, const double boresightDir[3], const double nadir[3], double sunAngle,
                                     YDir_e yDir, double saAxis[3], double sunDir[3], double& yaw, bool& reachable) {
  double solarArray[3];
  if (!solarArrayAxis(solarArray)) {
    return false;
  }
  const double alpha = Math::computeAngle(boresightDir, solarArray);
  // At zero angle, turning about the boresight would not move the array axis, and the division
  // below would be by zero. Written as a negation so that NaN is refused too.
  if (!(alpha > 0.0)) {
    reportError("Invalid boresight direction aligned with Solar Array axis", 0.0);
    return false;
  }
  double sun[3];
  double spacecraft[3];
  if (!objectPosition(&EnvironmentHandler::getSunObjectId, t, "Getting Sun object for POWER OPTIMISED phase angle condition",
                      "Getting Sun position for POWER OPTIMISED phase angle condition", sun) ||
      !objectPosition(&EnvironmentHandler::getSpacecraftObjectId, t,
                      "Getting spacecraft object for POWER OPTIMISED phase angle condition",
                      "Getting spacecraft position for POWER OPTIMISED phase angle condition", spacecraft)) {
    return false;
  }
  double toSun[3];
  Math::directionVector(spacecraft, sun, toSun);
  const double beta = Math::computeAngle(nadir, toSun);
  if (!(beta > 0.0)) {
    reportError("Invalid target direction aligned with Sun direction", 0.0);
    return false;
  }
  const double a = alpha * Math::DEG_TO_RAD;
  const double b = beta * Math::DEG_TO_RAD;
  // Law of cosines for sides. With alpha 90, beta 30 and sunAngle 90, c is 0 and the yaw 90. With
  // sunAngle 30, c is 0.866 / 0.5 = 1.73: no yaw gets the array that close to the Sun.
  double c = (std::cos(sunAngle * Math::DEG_TO_RAD) - std::cos(b) * std::cos(a)) / (std::sin(b) * std::sin(a));
  const bool canReach = std::fabs(c) <= 1.0;
  // Opposite boresight and array axis (or nadir and Sun) make every yaw alike.
  if (std::isnan(c)) {
    c = 1.0;
  }
  // An unreachable angle is replaced by the nearest reachable one: 1.73 becomes 1, giving yaw 0.
  // canReach was taken before this, so the caller still learns of it.
  c = std::max(-1.0, std::min(1.0, c));
  double psi = std::acos(c) * Math::RAD_TO_DEG;
  // The triangle has two mirror solutions with the same Sun angle; yDir picks the sign.
  if (yDir == YDir_e::MINUS_Y) {
    psi = -psi;
  }
  Math::copyVect(solarArray, saAxis);
  Math::copyVect(toSun, sunDir);
  yaw = psi;
  reachable = canReach;
  return true;
}

bool BlockDefinition::getNadirPOYawAngle(double t, const double boresightDir[3], double axis[3], double sunAngle,
                                         YDir_e yDir, bool isDerived, bool suppressMessages, double& yaw) {
  double nadir[3];
  if (!getTargetDirection(t, nadir)) {
    reportInfo("Getting nadir direction in a FLIP POWER OPTIMISED", this, t);
    return false;
  }
  double saAxis[3];
  double sun[3];
  double psi = 0.0;
  bool reachable = false;
  if (!getNadirPOAxes(t, boresightDir, nadir, sunAngle, yDir, saAxis, sun, psi, reachable)) {
    return false;
  }
  // An unreachable Sun angle is reported but is no failure; the yaw is still computed and true
  // returned.
  if (!reachable) {
    reportUnreachable(isDerived, suppressMessages, t);
  }
  double normal[3];
  // The normal of the plane through Sun and nadir is the reference against which the given axis is
  // measured about nadir.
  Math::crossProduct(sun, nadir, normal);
  yaw = Math::relAngle(axis, normal, nadir);
  return true;
}

// The flag marks the angle as given, so that an angle of 0.0 can be told from none.
void BlockDefinition::setSArotAngle(double angle) {
  saFixRotAngle = angle;
  saRotFixed = true;
}

double BlockDefinition::getSaFixRotAngle(double) { return saFixRotAngle; }

bool BlockDefinition::setWolTime(const std::vector<double>& starts, const std::vector<double>& durations) {
  wolStartTimes = starts;
  wolDurations = durations;
  return true;
}

bool BlockDefinition::getWolTime(std::vector<double>& starts, std::vector<double>& durations) const {
  starts = wolStartTimes;
  durations = wolDurations;
  return true;
}

bool BlockDefinition::setSunTrackingFixRoll(const DirectionDefinition& scAxisIn,
                                            const DirectionDefinition& inertialAxisIn, double alignAngle,
                                            double time, TimeRef_e timeRef, double height, RefType_e refType) {
  // The axes are processed first; if that fails, time, height and reference types keep their
  // previous values.
  if (!updatePhaseAngle(scAxisIn, inertialAxisIn, alignAngle, sunTrackingFixRollPhaseAngle)) {
    return false;
  }
  sunTrackingFixRollTimeOffset = time;
  sunTrackingFixRollTimeRef = timeRef;
  sunTrackingFixRollHeight = height;
  sunTrackingFixRollRefType = refType;
  definedFlags.phaseAngleDefined = true;
  definedFlags.phaseAngleAzimuthDefined = true;
  resetIsEvaluated();
  return true;
}

bool BlockDefinition::getSunTrackingFixRoll(DirectionDefinition& scAxisOut, DirectionDefinition& inertialAxisOut,
                                            double& alignAngle, double& time, TimeRef_e& timeRef, double& height,
                                            RefType_e& refType) {
  // Doubles as the check that such a phase angle was set; the remaining outputs are untouched if
  // it fails.
  if (!alignAxisGetter(sunTrackingFixRollPhaseAngle, "Cannot get phase angle align SC axis parameters",
                       "Phase angle type is not ALIGN_SC_AXIS", scAxisOut, inertialAxisOut, alignAngle)) {
    return false;
  }
  time = sunTrackingFixRollTimeOffset;
  timeRef = sunTrackingFixRollTimeRef;
  height = sunTrackingFixRollHeight;
  refType = sunTrackingFixRollRefType;
  return true;
}

// Created on first request and owned by the block. Callers must not delete the pointer, and
// repeated calls return the same object while the block keeps it.
BlockMetadataPlanning* BlockDefinition::getBlockMetadataPlanning() {
  if (blockMetadataPlanning == nullptr) {
    blockMetadataPlanning = std::make_unique<BlockMetadataPlanning>(moduleRegistry);
  }
  return blockMetadataPlanning.get();
}

}  // namespace sims
