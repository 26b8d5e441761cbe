/*
 * Turns a phase-angle record into two reference axes for a given time, one on the spacecraft and
 * one in inertial space, which together settle the rotation about the boresight. getPhaseAngleAxes
 * picks the computation by the kind of record and checks the resulting pair. FIXED_PO and FLIP
 * need a non-zero reference time, while FLIP_PO follows the power-optimised solution outside its
 * flip windows and a yaw profile inside them. That profile and the unreachable flags are kept in
 * the block from one time step to the next. Angles are in degrees.
 */
#include "attitude/config/ConfigHandler.h"
#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockInternals.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <cmath>

namespace sims {

using Angle = BlockDefinition::AngleType_e;
using Flip = BlockDefinition::FlipType_e;
using Math = MathUtils;

// The flag is set even when quiet, so that the next step knows the run of unreachable angles is
// still going on.
void BlockDefinition::reportUnreachable(bool isDerived, bool quiet, double t) {
  (isDerived ? poUnreachableDerived : poUnreachableNominal) = true;
  if (!quiet) {
    reportWarning("Impossible to reach power optimised for given angle w.r.t. Sun", 0.0);
    reportInfo("Closest phase angle possible will be used for pointing block", this, t);
  }
}

bool BlockDefinition::getPhaseAngleAxes(double t, double refTime, const double boresightDir[3],
                                        const double targetDir[3], const PhaseAngle_s& pa, bool isDerived,
                                        double scAxisOut[3], double inertialAxisOut[3]) {
  // After an unreachable power-optimised angle, the next steps stay quiet
  // until one reaches it again: a run of them is reported once.
  const bool quiet = poUnreachableNominal || poUnreachableDerived;
  // quiet was read before this reset. In a run of unreachable steps the first one warns and sets
  // the flag; the second clears it here, finds the angle unreachable again and sets it without a
  // message. A reachable step leaves it cleared, so a later unreachable one can warn again.
  if (quiet) {
    (isDerived ? poUnreachableDerived : poUnreachableNominal) = false;
  }
  bool computed = false;
  switch (pa.type) {
    case Angle::POWER_OPTIMISED:
      computed = powerOptimisedAxes(t, boresightDir, targetDir, pa, isDerived, quiet, scAxisOut, inertialAxisOut);
      break;
    case Angle::ALIGN_SC_AXIS: {
      double inertialReference[3];
      if (pa.scAxis == nullptr || !pa.scAxis->getDirection(t, scAxisOut)) {
        reportInfo("Getting spacecraft reference direction for ALIGN phase angle condition", 0.0);
        return false;
      }
      if (pa.inertialAxis == nullptr || !pa.inertialAxis->getDirection(t, inertialReference)) {
        reportInfo("Getting inertial reference direction for ALIGN phase angle condition", 0.0);
        return false;
      }
      // The angle is applied on the inertial side, by rotating the reference about the target
      // direction; the spacecraft axis is used as it comes.
      const double angle = pa.alignInverted ? -pa.alignAngle : pa.alignAngle;
      Math::rotateVector(inertialReference, targetDir, angle, inertialAxisOut);
      computed = true;
      break;
    }
    case Angle::FIXED_PO:
      computed = fixedPowerOptimisedAxes(refTime, pa, scAxisOut, inertialAxisOut);
      break;
    case Angle::FLIP:
      computed = flipAxes(t, refTime, boresightDir, pa, scAxisOut, inertialAxisOut);
      break;
    case Angle::FLIP_PO:
      computed = flipPowerOptimisedAxes(t, refTime, boresightDir, targetDir, pa, isDerived, quiet, scAxisOut,
                                        inertialAxisOut);
      break;
    default:
      reportFatal("Unsupported phase angle condition for attitude generation", 0.0);
      return false;
  }
  if (!computed) {
    return false;
  }
  // An axis along the boresight does not move when the spacecraft turns about it, so it cannot fix
  // the phase angle. The same holds for the target direction in the next test.
  if (Math::computeAngle(boresightDir, scAxisOut) == 0.0) {
    reportError("Invalid spacecraft reference axis for phase angle aligned with boresight axis", 0.0);
    return false;
  }
  if (Math::computeAngle(targetDir, inertialAxisOut) == 0.0) {
    reportError("Invalid inertial reference axis for phase angle aligned with target axis", 0.0);
    return false;
  }
  return true;
}

// An unreachable angle is not a failure: getNadirPOAxes has still supplied a yaw, and the inertial
// axis is the Sun direction rotated by it about the target direction.
bool BlockDefinition::powerOptimisedAxes(double t, const double boresightDir[3], const double targetDir[3],
                                         const PhaseAngle_s& pa, bool isDerived, bool quiet, double scAxisOut[3],
                                         double inertialAxisOut[3]) {
  double sun[3];
  double yaw = 0.0;
  bool reachable = false;
  if (!getNadirPOAxes(t, boresightDir, targetDir, pa.powOptAngle, pa.yDir, scAxisOut, sun, yaw, reachable)) {
    return false;
  }
  if (!reachable) {
    reportUnreachable(isDerived, quiet, t);
  }
  Math::rotateVector(sun, targetDir, yaw, inertialAxisOut);
  return true;
}

// The current time is not an input: the geometry is taken at a single epoch, so the same inertial
// axis results at each step. A refTime of exactly 0.0 stands for no reference time.
bool BlockDefinition::fixedPowerOptimisedAxes(double refTime, const PhaseAngle_s& pa, double scAxisOut[3],
                                              double inertialAxisOut[3]) {
  if (refTime == 0.0) {
    reportError("No reference time defined for FIXED POWER OPTIMISED phase angle", 0.0);
    reportInfo("Getting reference axes for attitude generation", 0.0);
    return false;
  }
  if (!solarArrayAxis(scAxisOut)) {
    return false;
  }
  const double epoch = refTime + pa.fixedPoDeltaTime;
  double sun[3];
  double target[3];
  double spacecraft[3];
  if (!objectPosition(&EnvironmentHandler::getSunObjectId, epoch,
                      "Getting Sun object for FIXED POWER OPTIMISED phase angle condition",
                      "Getting Sun position for FIXED POWER OPTIMISED phase angle condition", sun) ||
      !objectPosition(&EnvironmentHandler::getTargetObjectId, epoch,
                      "Getting target object for FIXED POWER OPTIMISED phase angle condition",
                      "Getting target position for FIXED POWER OPTIMISED phase angle condition", target) ||
      !objectPosition(&EnvironmentHandler::getSpacecraftObjectId, epoch,
                      "Getting Spacecraft object for FIXED POWER OPTIMISED phase angle condition",
                      "Getting spacecraft position for FIXED POWER OPTIMISED phase angle condition", spacecraft)) {
    return false;
  }
  double toTarget[3];
  double toSun[3];
  Math::directionVector(spacecraft, target, toTarget);
  Math::directionVector(spacecraft, sun, toSun);
  // With target and Sun in the same direction, the cross product below would be zero and have no
  // direction to normalise.
  if (Math::computeAngle(toTarget, toSun) == 0.0) {
    reportError("Invalid direction to target aligned with Sun direction", 0.0);
    return false;
  }
  // Normal of the plane through spacecraft, target and Sun. Swapping the two factors would reverse
  // the axis.
  double normal[3];
  Math::crossProduct(toTarget, toSun, normal);
  Math::directionVector(normal, inertialAxisOut);
  return true;
}

namespace {

// Turn of the solar-array axis about the boresight before and after a flip.
bool flipTurns(Flip type, double& before, double& after) {
  // PY types go from 0.0 to half a turn away, MY types come back to 0.0. The sign decides the
  // sense of rotation, as -180.0 and 180.0 are the same orientation. For an unsupported type the
  // outputs are not written.
  switch (type) {
    case Flip::PY_POS:
      before = 0.0;
      after = -180.0;
      return true;
    case Flip::PY_NEG:
      before = 0.0;
      after = 180.0;
      return true;
    case Flip::MY_POS:
      before = 180.0;
      after = 0.0;
      return true;
    case Flip::MY_NEG:
      before = -180.0;
      after = 0.0;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool BlockDefinition::flipAxes(double t, double refTime, const double boresightDir[3], const PhaseAngle_s& pa,
                               double scAxisOut[3], double inertialAxisOut[3]) {
  if (refTime == 0.0) {
    reportError("No reference time defined for FLIP phase angle", 0.0);
    reportInfo("Getting reference axes for attitude generation", 0.0);
    return false;
  }
  double solarArray[3];
  if (!solarArrayAxis(solarArray)) {
    return false;
  }
  // The array axis must start perpendicular to the boresight, so that rotating it about the
  // boresight keeps it perpendicular throughout the flip.
  if (Math::dotProduct(boresightDir, solarArray) != 0.0) {
    reportError("Invalid boresight direction not orthogonal to Solar Array axis", 0.0);
    return false;
  }
  double before = 0.0;
  double after = 0.0;
  if (!flipTurns(pa.flipType, before, after)) {
    reportFatal("Unsupported flip type for attitude generation", 0.0);
    return false;
  }
  const double elapsed = t - refTime;
  double turn = before;
  if (elapsed > pa.flipDuration) {
    turn = after;
  } else if (elapsed > 0.0) {
    const double x = elapsed / pa.flipDuration;
    // The factor x * x * (3 - 2x) has zero slope at 0 and 1, so the turn starts and stops without
    // a jump in rate. For PY_POS with a duration of 600.0 and 150.0 elapsed, x is 0.25, the factor
    // 0.15625 and the turn -28.125.
    turn = before + (after - before) * x * x * (3.0 - 2.0 * x);
  }
  Math::rotateVector(solarArray, boresightDir, turn, scAxisOut);
  int spacecraftId = -1;
  if (!environmentHandler->getSpacecraftObjectId(spacecraftId)) {
    reportInfo("Getting Spacecraft object for FLIP phase angle condition", 0.0);
    return false;
  }
  double position[3];
  double velocity[3];
  if (!environmentHandler->getObjectPosition(t, spacecraftId, position)) {
    reportInfo("Getting spacecraft position for FLIP phase angle condition", 0.0);
    return false;
  }
  if (!environmentHandler->getObjectVelocity(t, spacecraftId, velocity)) {
    reportInfo("Getting spacecraft velocity for FLIP phase angle condition", 0.0);
    return false;
  }
  // The inertial axis is perpendicular to the spacecraft's position and velocity at t; the flip
  // itself is carried by scAxisOut.
  double normal[3];
  Math::crossProduct(position, velocity, normal);
  Math::directionVector(normal, inertialAxisOut);
  return true;
}

bool BlockDefinition::flipPowerOptimisedAxes(double t, double refTime, const double boresightDir[3],
                                             const double targetDir[3], const PhaseAngle_s& pa, bool isDerived,
                                             bool quiet, double scAxisOut[3], double inertialAxisOut[3]) {
  if (!solarArrayAxis(scAxisOut)) {
    return false;
  }
  const double elapsed = t - refTime;
  // Windows are half-open: for a flip from 100.0 to 200.0, an elapsed time of 100.0 is inside and
  // 200.0 is outside.
  auto contains = [&](int i) { return flipTimingStarts[i] <= elapsed && elapsed < flipTimingEnds[i]; };
  int flip = -1;
  // Tries the flip found by an earlier step before searching. The search stops at the first window
  // that starts later, so it relies on flipTimingStarts being in increasing order.
  if (currentFlipIndex >= 0 && currentFlipIndex < nrOfFlipTimes && contains(currentFlipIndex)) {
    flip = currentFlipIndex;
  } else {
    for (int i = 0; i < nrOfFlipTimes && flipTimingStarts[i] <= elapsed; ++i) {
      if (flipTimingEnds[i] > elapsed) {
        flip = i;
        currentFlipIndex = i;
        break;
      }
    }
  }
  if (flip < 0) {
    return powerOptimisedAxes(t, boresightDir, targetDir, pa, isDerived, quiet, scAxisOut, inertialAxisOut);
  }
  // The flip index alone decides whether the profile is reused; the reference time and settings it
  // was built from are not compared. After a failed build no profile remains, so the next step
  // inside the flip tries again.
  if (flipProfile == nullptr || flipProfile->flipIndex != flip) {
    flipProfile.reset();
    if (!buildFlipProfile(flip, refTime, boresightDir, pa, isDerived, quiet)) {
      flipProfile.reset();
      return false;
    }
  }
  const FlipProfile_s& p = *flipProfile;
  const double tau = elapsed - flipTimingStarts[flip];
  double yaw = 0.0;
  // Yaw accelerates, coasts and decelerates. Take zero end rates, accelerations of 0.01 and -0.01
  // for 50.0 each, a coast rate of 0.5 and a duration of 300.0: the gain is 12.5 at tau 50.0 and
  // 12.5 + 125.0 - 12.5 = 125.0 at the end. The coast term runs on through the deceleration, which
  // therefore adds just its quadratic part.
  if (tau <= p.accelerationDuration) {
    yaw = p.startYaw + p.startYawRate * tau + p.firstAcceleration * tau * tau / 2.0;
  } else {
    const double t1 = p.accelerationDuration;
    yaw = p.startYaw + p.startYawRate * t1 + p.firstAcceleration * t1 * t1 / 2.0 + p.coastYawRate * (tau - t1);
    const double decelerationStart = p.duration - p.decelerationDuration;
    if (tau >= decelerationStart) {
      yaw += p.lastAcceleration * (tau - decelerationStart) * (tau - decelerationStart) / 2.0;
    }
  }
  // rotationAxis belongs to the flip centre, while nadir is taken at t, so the yaw is applied
  // about the current direction.
  double nadir[3];
  if (!getTargetDirection(t, nadir)) {
    reportInfo("Getting nadir direction at current time in a FLIP POWER OPTIMISED", 0.0);
    return false;
  }
  double turned[3];
  Math::rotateVector(p.rotationAxis, nadir, yaw, turned);
  Math::computeOrthoVector(nadir, turned, inertialAxisOut);
  return true;
}

// Works on a local profile and moves it into flipProfile as the last step, so an early return
// leaves no half-built profile behind.
bool BlockDefinition::buildFlipProfile(int index, double refTime, const double boresightDir[3],
                                       const PhaseAngle_s& pa, bool isDerived, bool quiet) {
  auto profile = std::make_unique<FlipProfile_s>();
  FlipProfile_s& p = *profile;
  p.flipIndex = index;
  // Windows count from refTime, but positions and directions are asked for at absolute times. With
  // refTime 1000.0, a window from 100.0 to 400.0 becomes 1100.0 to 1400.0, centred on 1250.0.
  p.startTime = flipTimingStarts[index] + refTime;
  p.endTime = flipTimingEnds[index] + refTime;
  p.duration = flipTimingEnds[index] - flipTimingStarts[index];
  p.centreTime = p.startTime + p.duration / 2.0;
  int spacecraftId = -1;
  if (!environmentHandler->getSpacecraftObjectId(spacecraftId)) {
    reportInfo("Getting Spacecraft object for NADIR POWER OPTIMISED phase angle condition during a flip", 0.0);
    return false;
  }
  ConfigHandler* config = moduleRegistry != nullptr ? moduleRegistry->getConfigHandler() : nullptr;
  const ConfigDefinitions::ParameterValue_s* value =
      config != nullptr ? config->getParameterValue(ConfigDefinitions::PID_AC_FLIPACCELERATION) : nullptr;
  // The acceleration is a divisor below, so a value close to zero is refused along with a missing
  // one.
  if (value == nullptr || std::fabs(value->doubleValue) < 1e-6) {
    reportFatal("Cannot get configuration parameter AC_FLIPACCELERATION", 0.0);
    return false;
  }
  const double alpha = value->doubleValue;
  double nadir[3];
  if (!getTargetDirection(p.centreTime, nadir)) {
    reportInfo("Getting nadir direction at flip center in a FLIP POWER OPTIMISED", 0.0);
    return false;
  }
  double velocity[3];
  if (!environmentHandler->getObjectVelocity(p.centreTime, spacecraftId, velocity)) {
    reportInfo("Getting spacecraft velocity for FLIP POWER OPTIMISED at flip center", 0.0);
    return false;
  }
  double zenith[3];
  Math::scaleVector(nadir, -1.0, zenith);
  Math::crossProduct(zenith, velocity, p.rotationAxis);
  Math::normaliseVector(p.rotationAxis);

  // Entries 0 and 3 are the flip's ends. The others lie one time unit either side and give the yaw
  // rates there as central differences over two units.
  const double times[6] = {p.startTime, p.startTime + 1.0, p.startTime - 1.0,
                           p.endTime,   p.endTime + 1.0,   p.endTime - 1.0};
  double yaws[6];
  for (int k = 0; k < 6; ++k) {
    double axis[3];
    // Each call gets its own copy, so nothing done to axis can alter rotationAxis or the next
    // sample.
    Math::copyVect(p.rotationAxis, axis);
    if (!getNadirPOYawAngle(times[k], boresightDir, axis, pa.powOptAngle, pa.yDir, isDerived, quiet, yaws[k])) {
      return false;
    }
  }
  p.startYaw = yaws[0];
  p.endYaw = yaws[3];
  // Takes the shorter way round: from 170.0 to -170.0 the raw difference of -340.0 becomes 20.0.
  double delta = p.endYaw - p.startYaw;
  if (delta < -180.0) {
    delta += 360.0;
  } else if (delta > 180.0) {
    delta -= 360.0;
  }
  p.yawChange = delta;
  const double w0 = (yaws[1] - yaws[2]) / 2.0;
  const double w1 = (yaws[4] - yaws[5]) / 2.0;
  p.startYawRate = w0;
  p.endYawRate = w1;
  const double T = p.duration;
  // The coast rate solves a quadratic, and k is the term under its square root. With alpha 0.01, T
  // 300.0, zero end rates and a delta of 125.0, k is 2.25 - 1.25 = 1.0. With T 200.0 it is 1.0 -
  // 1.25 = -0.25 and the flip is refused.
  double a1 = 0.0;
  double a2 = 0.0;
  double k = 0.0;
  if (delta >= 0.0) {
    a1 = alpha;
    a2 = -alpha;
    k = std::pow(T + w0 / alpha + w1 / alpha, 2.0) * alpha * alpha / 4.0 - delta * alpha - (w0 * w0 + w1 * w1) / 2.0;
  } else {
    a1 = -alpha;
    a2 = alpha;
    k = delta * alpha + std::pow(T - w0 / alpha - w1 / alpha, 2.0) * alpha * alpha / 4.0 - (w0 * w0 + w1 * w1) / 2.0;
  }
  // A negative K means the yaw change cannot be flown within the flip with
  // the configured acceleration: there is no profile to follow.
  if (k < 0.0) {
    reportError("Invalid flip profile: the yaw change cannot be made within the flip duration", 0.0);
    reportInfo("Flip acceleration too small for the flip duration", 0.0);
    return false;
  }
  // Takes the root with the slower coast. In the example that is 1.5 - 1.0 = 0.5, with ramps of
  // 50.0 each; the other root, 2.5, would need ramps of 250.0, longer together than the flip.
  double coast = delta >= 0.0 ? (alpha * T + w0 + w1) / 2.0 - std::sqrt(k) : (w0 + w1 - alpha * T) / 2.0 + std::sqrt(k);
  double t1 = (coast - w0) / a1;
  double t2 = (w1 - coast) / a2;
  const double firstChoice = a1;
  // A negative time means the start rate is already beyond the coast rate, so the first ramp must
  // brake. Both ramps then have the same sign and the equation becomes linear. With alpha 0.01, T
  // 300.0, w0 0.5, w1 0.0 and delta 60.0, coast is 47.5 / 250.0 = 0.19, t1 is 31.0 and t2 is 19.0.
  if (t1 < 0.0) {
    const double denominator = T - w0 / firstChoice + w1 / firstChoice;
    coast = denominator != 0.0 ? (delta - w0 * w0 / (2.0 * firstChoice) + w1 * w1 / (2.0 * firstChoice)) / denominator
                               : NAN;
    a1 = a2;
    t1 = (coast - w0) / a2;
    t2 = (w1 - coast) / a2;
  }
  // Mirror case: the end rate lies beyond the coast rate, so the last ramp must go on
  // accelerating. firstChoice is used because a1 may have been replaced above.
  if (t2 < 0.0) {
    const double denominator = w0 / firstChoice + T - w1 / firstChoice;
    coast = denominator != 0.0 ? (w0 * w0 / (2.0 * firstChoice) + delta - w1 * w1 / (2.0 * firstChoice)) / denominator
                               : NAN;
    a1 = a2 = firstChoice;
    t1 = (coast - w0) / firstChoice;
    t2 = (w1 - coast) / firstChoice;
  }
  // A zero denominator gives NaN, which makes the tests against 0.0 false and is caught here
  // before the profile is stored.
  if (!std::isfinite(coast) || !std::isfinite(t1) || !std::isfinite(t2)) {
    reportError("Invalid flip profile: the yaw rates at the flip ends cannot be joined", 0.0);
    reportInfo("Flip acceleration too small for the flip duration", 0.0);
    return false;
  }
  p.firstAcceleration = a1;
  p.lastAcceleration = a2;
  p.coastYawRate = coast;
  p.accelerationDuration = t1;
  p.decelerationDuration = t2;
  flipProfile = std::move(profile);
  return true;
}

}  // namespace sims
