/*
 * Turns a block's pointing mode into the direction the boresight should take, plus the pair of
 * axes that fixes the rotation about it. pointingTarget is the entry: GSEP supplies direction and
 * axes by itself, while the other supported modes get their direction from targetDirection and
 * their axes from getPhaseAngleAxes. Two times run through the code, the attitude time t and the
 * target time tT, at which the target is evaluated. Positions come from the environment handler,
 * and each step that fails adds its own message and returns false up the chain.
 */
#include "attitude/config/ConfigHandler.h"
#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockInternals.h"
#include "attitude/pointing/PointingConstants.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <string>

namespace sims {

using Mode = BlockDefinition::PointingMode_e;
using Math = MathUtils;

namespace {

// The name a pointing mode goes by in messages.
const char* modeName(Mode mode) {
  // The texts are completed by inMode into full messages. ILLUM_POINT is spelled out, and a mode
  // not listed reads as GSEP.
  switch (mode) {
    case Mode::INERTIAL:
      return "INERTIAL";
    case Mode::TRACK:
      return "TRACK";
    case Mode::GROUND_TRACK:
      return "GROUND_TRACK";
    case Mode::LIMB:
      return "LIMB";
    case Mode::VELOCITY:
      return "VELOCITY";
    case Mode::SPECULAR:
      return "SPECULAR";
    case Mode::TERMINATOR:
      return "TERMINATOR";
    case Mode::ILLUM_POINT:
      return "ILLUMINATED POINT";
    default:
      return "GSEP";
  }
}

std::string inMode(const char* what, Mode mode) {
  return std::string(what) + " for " + modeName(mode) + " pointing mode";
}

}  // namespace

// Looks up an object by its role and then its position. The role is a pointer to an
// EnvironmentHandler member function, so one helper serves spacecraft, Sun and Earth, and the
// caller supplies the wording of both failures.
bool BlockDefinition::objectPosition(bool (EnvironmentHandler::*role)(int&) const, double t, const char* idFailure,
                                     const char* positionFailure, double out[3]) {
  int id = -1;
  // The null test has to come first, as the member call needs an object. A missing handler is
  // reported like an unknown object.
  if (environmentHandler == nullptr || !(environmentHandler->*role)(id)) {
    reportInfo(idFailure, 0.0);
    return false;
  }
  if (!environmentHandler->getObjectPosition(t, id, out)) {
    reportInfo(positionFailure, 0.0);
    return false;
  }
  return true;
}

// Reads the array axis from the configuration and normalises it. A missing registry, handler or
// parameter all end in the same fatal report.
bool BlockDefinition::solarArrayAxis(double out[3]) {
  ConfigHandler* config = moduleRegistry != nullptr ? moduleRegistry->getConfigHandler() : nullptr;
  const ConfigDefinitions::ParameterValue_s* value =
      config != nullptr ? config->getParameterValue(ConfigDefinitions::PID_AG_SOLARARRAYSDIR) : nullptr;
  if (value == nullptr) {
    reportFatal("Cannot get configuration parameter AG_SOLARARRAYSDIR", 0.0);
    return false;
  }
  Math::directionVector(value->vec3Value, out);
  return true;
}

bool BlockDefinition::pointingTarget(double t, double tT, const double boresightDir[3],
                                     const ReferenceTime_s& refTimes, Pointing& pointing) {
  // GSEP leaves early because it brings its own reference axes and needs no phase angle.
  if (pointingMode == Mode::GSEP) {
    return gsepAxes(tT, boresightDir, pointing);
  }
  // The range test relies on the enum order: the modes handled by targetDirection must lie between
  // INERTIAL and ILLUM_POINT. A mode added outside that range is refused here.
  if (pointingMode < Mode::INERTIAL || pointingMode > Mode::ILLUM_POINT) {
    reportFatal("Unsupported pointing mode for attitude generation", 0.0);
    return false;
  }
  if (!targetDirection(t, tT, pointing)) {
    return false;
  }
  // Needs the finished target direction as input, so it has to follow targetDirection. It gets the
  // attitude time t and a phase angle reference time of its own, not tT.
  if (!getPhaseAngleAxes(t, refTimes.phaseAngleRefTime, boresightDir, pointing.target, phaseAngle, false,
                         pointing.scAxis, pointing.inertialAxis)) {
    reportInfo(inMode("Getting phase angle reference directions", pointingMode), 0.0);
    return false;
  }
  return true;
}

bool BlockDefinition::targetDirection(double t, double tT, Pointing& pointing) {
  // The result is written straight into pointing.target, so its content is meaningful only when
  // true is returned.
  double* tau = pointing.target;
  switch (pointingMode) {
    case Mode::INERTIAL:
      // The one mode without a time, as setInertialPointing admits only directions that are not
      // dynamic.
      if (!inertialTarget->getDirection(tau)) {
        reportInfo("Getting target direction for INERTIAL pointing mode", 0.0);
        return false;
      }
      return true;
    case Mode::TRACK:
      if (!getTargetDirection(tT, tau)) {
        reportInfo("Getting track direction for TRACK pointing mode", this, tT);
        return false;
      }
      return true;
    case Mode::GROUND_TRACK:
      // The only mode that needs both times: the geometry is taken at tT and carried over to t.
      return groundTrackDirection(t, tT, tau);
    case Mode::VELOCITY:
      if (!velocityTarget->getDirection(tT, tau)) {
        reportInfo("Getting velocity direction for VELOCITY pointing mode", 0.0);
        return false;
      }
      return true;
    case Mode::ILLUM_POINT:
      return illuminatedPointDirection(tT, tau);
    default:
      return surfacePointDirection(tT, tau);
  }
}

// LIMB, SPECULAR and TERMINATOR: the direction from the spacecraft to a point
// of the mode's surface.
bool BlockDefinition::surfacePointDirection(double tT, double out[3]) {
  double spacecraft[3];
  // The temporary strings live until the whole condition has been evaluated, so the c_str()
  // pointers stay valid during the call. They must not be stored beyond it.
  if (!objectPosition(&EnvironmentHandler::getSpacecraftObjectId, tT,
                      inMode("Getting Spacecraft object", pointingMode).c_str(),
                      inMode("Getting spacecraft position", pointingMode).c_str(), spacecraft)) {
    return false;
  }
  double point[3];
  // Each branch picks its own texts, and the shared code below reports them. A non-null
  // pointFailure is the sign that the surface found no point.
  const char* pointFailure = nullptr;
  const char* identical = nullptr;
  // LIMB needs more than the surface: a reference direction that selects the place on the limb,
  // and a height above it.
  if (pointingMode == Mode::LIMB) {
    double reference[3];
    if (!limbTarget->getDirection(tT, reference)) {
      reportInfo("Getting limb target reference direction for LIMB pointing mode", 0.0);
      return false;
    }
    if (!limbSurface->getLimbPoint(tT, spacecraft, reference, limbHeight, limbHeightType, point)) {
      pointFailure = "Getting limb target position for LIMB pointing mode";
    }
    identical = "Invalid limb target position identical to spacecraft position";
  } else if (pointingMode == Mode::SPECULAR) {
    if (!specularSurface->getSpecularPoint(tT, spacecraft, point)) {
      pointFailure = "Getting specular target position for SPECULAR pointing mode";
    }
    identical = "Invalid specular target position identical to spacecraft position";
  } else {
    if (!terminatorSurface->getTerminatorPoint(tT, spacecraft, point)) {
      pointFailure = "Getting terminator target position for TERMINATOR pointing mode";
    }
    identical = "Invalid terminator target position identical to spacecraft position";
  }
  if (pointFailure != nullptr) {
    reportInfo(pointFailure, 0.0);
    return false;
  }
  // directionVector returns the distance as well as the unit vector. Zero distance means there is
  // no direction to point along.
  if (Math::directionVector(spacecraft, point, out) <= 0.0) {
    reportError(identical, 0.0);
    return false;
  }
  return true;
}

// Aims midway, as seen from the spacecraft, between the terminator and the sunlit limb. Both
// points are found on the same surface, then the two viewing directions are averaged.
bool BlockDefinition::illuminatedPointDirection(double tT, double out[3]) {
  const char* spacecraftId = "Getting Spacecraft object for ILLUMINATED POINT pointing mode";
  const char* spacecraftPosition = "Getting spacecraft position for ILLUMINATED POINT pointing mode";
  double spacecraft[3];
  if (!objectPosition(&EnvironmentHandler::getSpacecraftObjectId, tT, spacecraftId, spacecraftPosition, spacecraft)) {
    return false;
  }
  double terminator[3];
  if (!illumPointSurface->getTerminatorPoint(tT, spacecraft, terminator)) {
    reportInfo("Getting terminator position for ILLUMINATED POINT pointing mode", 0.0);
    return false;
  }
  double sun[3];
  if (!objectPosition(&EnvironmentHandler::getSunObjectId, tT, "Getting Sun object for ILLUMINATED POINT pointing mode",
                      "Getting Sun position for ILLUMINATED POINT pointing mode", sun)) {
    return false;
  }
  // The surface evaluated, so it has an origin; its position may still fail.
  std::unique_ptr<PositionDefinition> origin = illumPointSurface->getOrigin();
  double centre[3];
  if (origin == nullptr || !origin->getPosition(tT, centre)) {
    reportInfo("Getting surface origin position for ILLUMINATED POINT pointing mode", 0.0);
    return false;
  }
  double sunFromCentre[3];
  // The vector from the surface centre to the Sun selects the limb point on the sunlit side;
  // height 0 keeps that point on the limb itself.
  Math::vecDiff(centre, sun, sunFromCentre);
  double limb[3];
  if (!illumPointSurface->getLimbPoint(tT, spacecraft, sunFromCentre, 0.0, LimbHeightType_e::LIMB_HEIGHT_DISTANCE,
                                       limb)) {
    reportInfo("Getting limb position for ILLUMINATED POINT pointing mode", 0.0);
    return false;
  }
  double toTerminator[3];
  double toLimb[3];
  if (Math::directionVector(spacecraft, terminator, toTerminator) <= 0.0) {
    reportError("Invalid terminator position identical to spacecraft position", 0.0);
    return false;
  }
  if (Math::directionVector(spacecraft, limb, toLimb) <= 0.0) {
    reportError("Invalid illuminated limb position identical to spacecraft position", 0.0);
    return false;
  }
  double bisector[3];
  // Both are unit vectors, so their sum halves the angle between them: (1,0,0) and (0,1,0) give
  // (1,1,0), normalised to (0.707,0.707,0). With vectors of full length, the result would lean
  // towards the farther point.
  Math::addVectors(toTerminator, toLimb, bisector);
  // Opposite directions have no bisector: there is no point to aim at.
  if (Math::directionVector(bisector, out) <= 0.0) {
    reportError("Invalid illuminated point: terminator and limb directions are opposite", 0.0);
    return false;
  }
  return true;
}

// The target direction held fixed in the local frame of the spacecraft's
// ground track (position and velocity relative to the rotating body).
bool BlockDefinition::groundTrackDirection(double t, double tT, double out[3]) {
  int body = -1;
  if (environmentHandler == nullptr || !environmentHandler->getTargetObjectId(body)) {
    reportInfo("Getting target body object for GROUND_TRACK pointing mode", 0.0);
    return false;
  }
  double rate[3];
  if (!environmentHandler->getObjectRotationRate(tT, body, rate)) {
    reportInfo("Getting target rotation rate for GROUND_TRACK pointing mode", 0.0);
    return false;
  }
  // The rate arrives in degrees, but the cross product in localFrame needs radians to yield a
  // velocity: 90 degrees per unit of time becomes 1.571. The rate is fetched once, at tT, and used
  // for both frames.
  Math::scaleVector(rate, Math::DEG_TO_RAD, rate);
  int spacecraftId = -1;
  if (!environmentHandler->getSpacecraftObjectId(spacecraftId)) {
    reportInfo("Getting Spacecraft object for GROUND_TRACK pointing mode", 0.0);
    return false;
  }
  // The local frame at a time, and the spacecraft position then.
  auto localFrame = [&](double time, double position[3], double frame[3][3]) {
    // Called for tT and again for t, with position and frame overwritten each time. Anything
    // needed from the first call must be used before the second.
    double velocity[3];
    double bodyPosition[3];
    double bodyVelocity[3];
    if (!environmentHandler->getObjectPosition(time, spacecraftId, position)) {
      reportInfo("Getting spacecraft position for GROUND_TRACK pointing mode", 0.0);
      return false;
    }
    if (!environmentHandler->getObjectVelocity(time, spacecraftId, velocity)) {
      reportInfo("Getting spacecraft velocity for GROUND_TRACK pointing mode", 0.0);
      return false;
    }
    if (!environmentHandler->getObjectPosition(time, body, bodyPosition) ||
        !environmentHandler->getObjectVelocity(time, body, bodyVelocity)) {
      reportInfo("Getting target body state for GROUND_TRACK pointing mode", 0.0);
      return false;
    }
    double radial[3];
    double carried[3];
    double relativeVelocity[3];
    // Vector from the body's centre to the spacecraft; crossed with the rate, it gives the
    // velocity a point at that place would have if it turned with the body.
    Math::vecDiff(bodyPosition, position, radial);
    Math::crossProduct(rate, radial, carried);
    for (int i = 0; i < 3; ++i) {
      // What remains is the motion over the rotating surface. With a rate of 1.571 and a point 2
      // units from the axis, 3.14 units of speed are taken off along the direction of rotation.
      relativeVelocity[i] = velocity[i] - bodyVelocity[i] - carried[i];
    }
    Math::frameFromVectors(radial, relativeVelocity, frame);
    return true;
  };
  double position[3];
  double frame[3][3];
  if (!localFrame(tT, position, frame)) {
    return false;
  }
  double target[3];
  if (!groundTrackTarget->getPosition(tT, target)) {
    reportInfo("Getting target position for GROUND_TRACK pointing mode", 0.0);
    return false;
  }
  double direction[3];
  if (Math::directionVector(position, target, direction) <= 0.0) {
    reportError("Invalid ground target position identical to spacecraft position", 0.0);
    return false;
  }
  double local[3];
  // The transpose expresses the direction in the frame's own axes, which makes it independent of
  // where the spacecraft is on its track.
  Math::multiplyMTV(frame, direction, local);
  // Overwrites the frame for tT, so the local direction must have been computed already.
  if (!localFrame(t, position, frame)) {
    return false;
  }
  // Turns the fixed local direction back with the frame at t. When t equals tT both frames agree
  // and the original direction comes out again.
  Math::multiplyMV(frame, local, out);
  return true;
}

// Points at the Sun or the Earth and aligns the solar array axis with a north or south direction.
// All three positions are fetched whichever flags are set, so a missing Earth position also fails
// Sun pointing.
bool BlockDefinition::gsepAxes(double tT, const double boresightDir[3], Pointing& pointing) {
  double spacecraft[3];
  double sun[3];
  double earth[3];
  if (!objectPosition(&EnvironmentHandler::getSpacecraftObjectId, tT, "Getting Spacecraft object for GSEP pointing mode",
                      "Getting spacecraft position for GSEP pointing mode", spacecraft) ||
      !objectPosition(&EnvironmentHandler::getSunObjectId, tT, "Getting Sun object for GSEP pointing mode",
                      "Getting Sun position for GSEP pointing mode", sun) ||
      !objectPosition(&EnvironmentHandler::getEarthObjectId, tT, "Getting Earth object for GSEP pointing mode",
                      "Getting Earth position for GSEP pointing mode", earth)) {
    return false;
  }
  double toSun[3];
  double toEarth[3];
  Math::directionVector(spacecraft, sun, toSun);
  Math::directionVector(spacecraft, earth, toEarth);
  Math::copyVect(gsepSunPointing ? toSun : toEarth, pointing.target);
  if (!solarArrayAxis(pointing.scAxis)) {
    return false;
  }
  // The axis that fixes the rotation about the boresight must differ from the boresight itself,
  // otherwise the roll would be undetermined.
  if (!(Math::computeAngle(boresightDir, pointing.scAxis) > 0.0)) {
    reportError("Invalid reference axis for phase angle aligned with boresight axis", 0.0);
    return false;
  }
  // North is either the ecliptic pole or the normal of the plane through spacecraft, Earth and
  // Sun.
  if (gsepEcliptic) {
    Math::copyVect(kEclipticNorthPole, pointing.inertialAxis);
  } else {
    double normal[3];
    // The order of the factors sets the sign: Earth along (1,0,0) and Sun along (0,1,0) give
    // (0,0,1), while swapping them would flip the axis.
    Math::crossProduct(toEarth, toSun, normal);
    Math::directionVector(normal, pointing.inertialAxis);
  }
  if (!gsepNorth) {
    Math::scaleVector(pointing.inertialAxis, -1.0, pointing.inertialAxis);
  }
  // Tested after the sign change, on the axis that is really used. As with the boresight, parallel
  // vectors leave the rotation open.
  if (!(Math::computeAngle(pointing.target, pointing.inertialAxis) > 0.0)) {
    reportError("Invalid reference axis for phase angle aligned with target axis", 0.0);
    return false;
  }
  return true;
}

// Also serves getNadirPOYawAngle, which calls it without looking at the mode; that is why
// trackTarget is tested here and not assumed.
bool BlockDefinition::getTargetDirection(double t, double out[3]) {
  double spacecraft[3];
  if (!objectPosition(&EnvironmentHandler::getSpacecraftObjectId, t,
                      "Getting Spacecraft object while computing target direction",
                      "Getting spacecraft position while computing target direction", spacecraft)) {
    return false;
  }
  double target[3];
  if (trackTarget == nullptr) {
    reportError("Cannot compute target direction", 0.0);
    reportInfo("Track target has not been defined", 0.0);
    return false;
  }
  if (!trackTarget->getPosition(t, target)) {
    reportInfo("Getting target position while computing target direction", 0.0);
    return false;
  }
  // The offset direction is evaluated at the same time as the target. A target at (100,0,0) with
  // distance 10 along (0,0,1) moves to (100,0,10), and the spacecraft then points there.
  if (trackOffsetDirection != nullptr) {
    double offset[3];
    if (!trackOffsetDirection->getDirection(t, offset)) {
      reportInfo("Getting target reference direction while computing target direction", 0.0);
      return false;
    }
    for (int i = 0; i < 3; ++i) {
      target[i] += trackOffsetDistance * offset[i];
    }
  }
  double direction[3];
  if (Math::directionVector(spacecraft, target, direction) <= 0.0) {
    reportError("Invalid track target position identical to spacecraft position while computing target direction",
                0.0);
    return false;
  }
  // Copying at the very end leaves the caller's vector unchanged on every failure above.
  Math::copyVect(direction, out);
  return true;
}

}  // namespace sims
