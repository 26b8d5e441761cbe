/*
 * Replaces a Sun-tracking definition that has a fixed roll by Sun tracking with an equivalent
 * phase angle. The reference time comes either from an offset to the block or from scanning the
 * height of the Sun line over the block; at that time the angle between Mars and a fixed inertial
 * direction is measured about the Sun direction and the roll is added. The result goes into the
 * block definition, which the block does not own, and the mode is switched last. A later call,
 * also from another block with the same definition, then finds nothing left to convert.
 */
#include "attitude/config/MathUtils.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/pointing/PointingConstants.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <cmath>

namespace sims {

namespace {

using Mission = BlockDefinition::MissionPointingMode_e;
using Math = MathUtils;

// Mean radius of Mars used for the height of the Sun line, metres.
constexpr double kMarsSphereRadius = 3397520.0;
// Seconds between samples. A lowest height is picked from the samples without interpolation, so
// this step limits how finely its time is found.
constexpr double kFixRollSamplingStep = 4.0;

// The definition of a block and the units its fixed roll is computed with.
struct FixRollContext {
  // None of these is owned. The environment can still be null after fixRollContext returns true,
  // so users have to test it.
  BlockDefinition* definition = nullptr;
  const ModuleRegistryIF* registry = nullptr;
  EnvironmentHandler* environment = nullptr;
};

// False when there is nothing to compute, with the result to give: false
// without a definition, true when the definition is not waiting for a fixed roll.
bool fixRollContext(BlockDefinition* definition, FixRollContext& context, bool& result) {
  Mission mode = Mission::GENERIC;
  // A null definition gives false. A definition in another mode, or one whose mode cannot be read,
  // gives true, so callers treat it as done.
  result = definition != nullptr;
  if (definition == nullptr || !definition->getMissionPointingMode(mode) || mode != Mission::SUN_TRACKING_FIXROLL) {
    return false;
  }
  context.definition = definition;
  context.registry = definition->getModuleRegistry();
  context.environment = context.registry != nullptr ? context.registry->getEnvironmentHandler() : nullptr;
  return true;
}

void reportToModule(const ModuleRegistryIF* registry, const char* text, double time) {
  // Without a registry or a message handler the text is dropped, and the caller's return value is
  // the only sign of failure.
  MessageHandler* messages = registry != nullptr ? registry->getMessageHandler() : nullptr;
  if (messages != nullptr) {
    messages->reportError(text, time);
  }
}

int objectIdOf(EnvironmentHandler* environment, const char* name) {
  // Without an environment the id stays -1. No failure is reported here.
  int id = -1;
  if (environment != nullptr) {
    environment->getEnvObjectId(name, id);
  }
  return id;
}

// The geometry of the fix roll: positions of the spacecraft, Mars and the Sun.
struct FixRollObjects {
  int spacecraft = -1;
  int mars = -1;
  int sun = -1;
};

FixRollObjects fixRollObjects(EnvironmentHandler* environment) {
  FixRollObjects objects;
  if (environment != nullptr) {
    environment->getSpacecraftObjectId(objects.spacecraft);
  }
  objects.mars = objectIdOf(environment, "MARS");
  objects.sun = objectIdOf(environment, "SUN");
  return objects;
}

}  // namespace

double PointingBlock::fixRollReferenceTime(double timeOffset, BlockDefinition::TimeRef_e timeRef) const {
  using TimeRef = BlockDefinition::TimeRef_e;
  // For a block from 100 to 300 and an offset of 10, the start gives 110, the centre 210 and the
  // end 310. With any other reference the offset is itself the time, here 10.
  switch (timeRef) {
    case TimeRef::BLOCK_START:
      return startTime + timeOffset;
    case TimeRef::BLOCK_CENTER:
      return startTime + (endTime - startTime) * 0.5 + timeOffset;
    case TimeRef::BLOCK_END:
      return endTime + timeOffset;
    default:
      return timeOffset;
  }
}

bool PointingBlock::calculateTrackSunFixRoll() {
  FixRollContext context;
  bool result = false;
  if (!fixRollContext(getBlockDefinition(), context, result)) {
    return result;
  }
  BlockDefinition* definition = context.definition;
  const ModuleRegistryIF* registry = context.registry;
  EnvironmentHandler* environment = context.environment;
  DirectionDefinition scAxis(registry);
  DirectionDefinition inertialAxis(registry);
  double fixRollAngle = 0.0;
  double timeOffset = 0.0;
  BlockDefinition::TimeRef_e timeRef = BlockDefinition::TimeRef_e::NONE;
  double height = 0.0;
  BlockDefinition::RefType_e refType = BlockDefinition::RefType_e::NONE;
  if (!definition->getSunTrackingFixRoll(scAxis, inertialAxis, fixRollAngle, timeOffset, timeRef, height, refType)) {
    reportToModule(registry, "Cannot get Sun Tracking Fix Roll from block definition.", startTime);
    return false;
  }
  double referenceTime = 0.0;
  // The height kinds search the block for the time and do not use timeOffset or timeRef; the other
  // kinds use only those two.
  if (refType == BlockDefinition::RefType_e::REF_HEIGHT || refType == BlockDefinition::RefType_e::MIN_HEIGHT) {
    if (!calculateSunTrackingFixRollRefTime(height, referenceTime, refType)) {
      reportToModule(registry, "Cannot calculate Sun tracking fix roll reference time", startTime);
      return false;
    }
  } else {
    referenceTime = fixRollReferenceTime(timeOffset, timeRef);
  }

  const FixRollObjects objects = fixRollObjects(environment);
  PositionDefinition spacecraft(registry);
  PositionDefinition mars(registry);
  PositionDefinition sun(registry);
  spacecraft.setObject(objects.spacecraft);
  mars.setObject(objects.mars);
  sun.setObject(objects.sun);
  DirectionDefinition toMars(registry);
  DirectionDefinition toSun(registry);
  toMars.setOriginTarget(spacecraft, mars, false);
  toSun.setOriginTarget(spacecraft, sun, false);
  DirectionDefinition spacecraftZ(registry);
  spacecraftZ.setCoordinates(0.0, 0.0, 1.0, "SC");
  DirectionDefinition eclipticPole(registry);
  eclipticPole.setCoordinates(kSunTrackingDirection[0], kSunTrackingDirection[1], kSunTrackingDirection[2], "EME2000");

  double m[3];
  double s[3];
  double p[3];
  if (!toMars.getDirection(referenceTime, m)) {
    reportToModule(registry, "Cannot get Mars to Spacecraft direction", startTime);
    return false;
  }
  if (!toSun.getDirection(referenceTime, s)) {
    reportToModule(registry, "Cannot get Sun to Spacecraft direction", startTime);
    return false;
  }
  if (!eclipticPole.getDirection(referenceTime, p)) {
    reportToModule(registry, "Cannot get Ecliptic Pole direction", startTime);
    return false;
  }
  double marsInPlane[3];
  double poleInPlane[3];
  // Mars and the pole direction are both projected onto the plane perpendicular to the Sun
  // direction. What remains between them is a pure rotation about the Sun line, the one freedom
  // left while an axis tracks the Sun.
  Math::projVecToPlane(m, s, marsInPlane);
  Math::projVecToPlane(p, s, poleInPlane);
  // The roll is added unconverted, so it must be in the unit relAngle returns: 0.5 measured and a
  // roll of 0.1 give 0.6.
  const double angle = Math::relAngle(poleInPlane, marsInPlane, s) + fixRollAngle;
  if (!definition->setPhaseAngleAlignAxis(spacecraftZ, eclipticPole, angle, false)) {
    reportToModule(registry, "Cannot set Phase angle align axis.", startTime);
    return false;
  }
  // Done only after the angle is stored. On an earlier failure the definition stays in fixed roll
  // mode, and a later call tries again.
  definition->setMissionPointingMode(Mission::SUN_TRACKING);
  return true;
}

bool PointingBlock::calculateSunTrackingFixRollRefTime(double height, double& refTime,
                                                       BlockDefinition::RefType_e refType) {
  FixRollContext context;
  bool result = false;
  // Needs the definition still in fixed roll mode. After the conversion this returns true and
  // leaves refTime untouched, so the search has to come before the mode switch.
  if (!fixRollContext(getBlockDefinition(), context, result)) {
    return result;
  }
  const ModuleRegistryIF* registry = context.registry;
  EnvironmentHandler* environment = context.environment;
  const FixRollObjects objects = fixRollObjects(environment);
  int targetFrame = -1;
  int targetObject = -1;
  // Fails without a message of its own; calculateTrackSunFixRoll reports the failure.
  if (environment == nullptr || objects.spacecraft < 0) {
    return false;
  }
  environment->getTargetFrameId(targetFrame);
  environment->getTargetObjectId(targetObject);

  PositionDefinition centre(registry);
  centre.setObject(targetObject);
  SurfaceDefinition sphere(registry);
  sphere.setOrigin(centre);
  sphere.setFrame(targetFrame);
  // Equal semi-axes make the radius the same in every direction, whatever the attitude of the
  // target frame.
  const double radii[3] = {kMarsSphereRadius, kMarsSphereRadius, kMarsSphereRadius};
  sphere.setSemiAxis(radii);
  sphere.setDefaultEllipsoidAttitude();

  // Marks that no time has been found yet. An empty or reversed block returns false with this
  // value.
  refTime = -1.0;
  if (endTime <= startTime) {
    return false;
  }
  const bool minimum = refType == BlockDefinition::RefType_e::MIN_HEIGHT;
  const bool crossing = refType == BlockDefinition::RefType_e::REF_HEIGHT;
  double previous = 0.0;
  double lowest = 0.0;
  for (int sample = 0;; ++sample) {
    // Computed from the sample number instead of by repeated addition, so rounding does not build
    // up. The end is excluded: a block from 100 to 108 is sampled at 100 and 104 only.
    const double t = startTime + sample * kFixRollSamplingStep;
    if (t >= endTime) {
      break;
    }
    double spacecraftPosition[3];
    double marsPosition[3];
    double sunPosition[3];
    double centrePosition[3];
    // One failed sample abandons the whole search. refTime may already hold a candidate by then,
    // so it counts only when the method returns true.
    if (!environment->getObjectPosition(t, objects.spacecraft, spacecraftPosition)) {
      return false;
    }
    if (!environment->getObjectPosition(t, objects.mars, marsPosition)) {
      reportToModule(registry, "Getting mars position for SunTrackingFixRoll pointing mode", 0.0);
      return false;
    }
    if (!environment->getObjectPosition(t, objects.sun, sunPosition)) {
      reportToModule(registry, "Getting sun position for SunTrackingFixRoll pointing mode", 0.0);
      return false;
    }
    double toSun[3];
    double toMars[3];
    // Both vectors start at the spacecraft, which makes it the origin of the line towards the Sun
    // in the distance below.
    Math::vecDiff(spacecraftPosition, sunPosition, toSun);
    Math::vecDiff(spacecraftPosition, marsPosition, toMars);
    double limb[3];
    if (!sphere.getLimbPoint(t, spacecraftPosition, toSun, 0.0,
                             SurfaceDefinition::LimbHeightType_e::LIMB_HEIGHT_DISTANCE, limb) ||
        !centre.getPosition(t, centrePosition)) {
      return false;
    }
    // The height of the Sun line over the sphere: the distance of Mars from
    // the line less the sphere's radius at the limb point, both measured from
    // the sphere's centre wherever the environment has its origin.
    double radius[3];
    Math::vecDiff(centrePosition, limb, radius);
    // In metres, and negative when the line passes below the sphere's surface. With Mars 3500000
    // from the line and a radius of 3397520 the height is 102480.
    const double q = Math::distanceLineFromPoint(toMars, toSun) - Math::normVector(radius);
    // The first sample sets the starting value. The strict comparison keeps the earliest of
    // equally low samples, and the scan runs on to the end of the block.
    if (minimum && (sample == 0 || q < lowest)) {
      refTime = t;
      lowest = q;
    }
    // Needs a previous sample, hence not the first. Falling and rising passes both count, and so
    // does touching the height: for a height of 100, samples 120 then 95 match the first test and
    // 95 then 120 the second. The search stops at the first pass.
    if (crossing && sample > 0 &&
        ((previous >= height && height >= q) || (previous <= height && height <= q))) {
      refTime = std::fabs(q - height) < std::fabs(previous - height) ? t : t - 1.0;
      return true;
    }
    previous = q;
  }
  // A height that is never passed leaves the marker in place, so the result is false.
  return refTime >= 0.0;
}

}  // namespace sims
