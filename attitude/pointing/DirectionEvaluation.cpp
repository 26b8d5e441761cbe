/*
 * Checks a direction definition and turns it into a vector, either once for a constant direction
 * or anew for each requested time. evaluateDefinition picks the check for the type, evaluates
 * sub-definitions recursively and sets the dynamic flag. A constant result is kept in
 * staticDirection, while a dynamic one is worked out by dynamicDirection whenever getDirection is
 * called with a time. Evaluation must come first, because the time-dependent methods use the
 * sub-definition pointers it has checked without testing them again.
 */
#include "attitude/config/MathUtils.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

using Type = DirectionDefinition::DirectionType_e;
using Math = MathUtils;

// The two sub-directions of a composite type and the texts that say where a
// failure sits.
struct DirectionDefinition::Composite {
  // These pointers are borrowed from the owning definition and may be null until evaluateComposite
  // has checked them. The order counts, since combine treats the two operands differently.
  DirectionDefinition* first;
  DirectionDefinition* second;
  const char* firstMissing;
  const char* inFirst;
  const char* secondMissing;
  const char* inSecond;
  const char* firstFrameUndefined;
  const char* secondFrameUndefined;
  const char* incompatibleFrames;
  const char* inDefinition;
};

// Fills out only for the three composite types and returns false for the others, leaving out
// unchanged. It reads directionType, so a composite already reduced to a constant no longer counts
// as one.
bool DirectionDefinition::composite(Composite& out) const {
  switch (directionType) {
    case Type::ROTATED_DIR_VEC:
      out = {directionAxis.get(),
             rotationAxis.get(),
             "Direction axis has not been defined",
             "In direction axis of direction definition",
             "Rotation axis has not been defined",
             "In rotation axis of direction definition",
             "Direction axis reference frame is undefined",
             "Rotation axis reference frame is undefined",
             "Incompatible reference frames for direction axes",
             "In definition of rotated direction vector"};
      return true;
    case Type::PROJ_VEC_TO_PLANE_DIR:
      out = {directionVector.get(),
             normalVector.get(),
             "First direction vector has not been defined",
             "In direction vector of direction definition",
             "Normal vector has not been defined",
             "In normal vector of direction definition",
             "Direction vector reference frame is undefined",
             "Normal vector reference frame is undefined",
             "Incompatible reference frames for direction and normal vectors",
             "In definition of projected vector to plane direction vector"};
      return true;
    case Type::CROSS_DIR_VEC:
      out = {firstVector.get(),
             secondVector.get(),
             "First direction vector has not been defined",
             "In first direction vector of direction definition",
             "Second direction vector has not been defined",
             "In second direction vector of direction definition",
             "First direction vector reference frame is undefined",
             "Second direction vector reference frame is undefined",
             "Incompatible reference frames for direction vectors",
             "In definition of cross product direction vector"};
      return true;
    default:
      return false;
  }
}

// The operand order gives the meaning: a is turned about b by angleDeg, a is projected onto the
// plane with normal b, or the result is a x b. For a = (1,0,0) and b = (0,1,0) the cross product
// is (0,0,1). The angle matters only for the rotation, and the length of the result is left to the
// callers.
void DirectionDefinition::combine(DirectionType_e type, const double a[3], const double b[3], double angleDeg,
                                  double out[3]) {
  switch (type) {
    case Type::ROTATED_DIR_VEC:
      Math::rotateVector(a, b, angleDeg, out);
      break;
    case Type::PROJ_VEC_TO_PLANE_DIR:
      Math::projVecToPlane(a, b, out);
      break;
    default:
      Math::crossProduct(a, b, out);
      break;
  }
}

// The work is done once and then skipped until the evaluated flag is cleared. A failure leaves the
// flag unset, so the next call runs the checks and reports again.
bool DirectionDefinition::evaluateDefinition() {
  if (getIsEvaluated()) {
    return true;
  }
  // Evaluation starts from the type as it was set: an earlier evaluation may
  // have turned a constant composite into plain coordinates.
  directionType = definitionType;
  bool valid = false;
  Composite parts;
  if (composite(parts)) {
    valid = evaluateComposite(parts);
  } else if (directionType == Type::COORDINATES) {
    valid = evaluateCoordinates();
  } else if (directionType == Type::ORIGIN_TARGET) {
    valid = evaluateOriginTarget();
  } else if (directionType == Type::GTRACK_DIR_VEC) {
    valid = evaluateGroundTrack();
  } else {
    reportFatal("Unsupported direction type for direction evaluation", 0.0);
  }
  if (valid) {
    // Setting this flag to true leaves the dynamic flag alone, so the value chosen by the type's
    // own check survives.
    setIsEvaluated(true);
  }
  return valid;
}

bool DirectionDefinition::evaluateCoordinates() {
  if (envHandler == nullptr || !envHandler->getEnvFrameRefFrame(frame, referenceFrame)) {
    reportInfo("Getting coordinates reference frame for direction evaluation", 0.0);
    return false;
  }
  if (coordinatesType == CoordinatesType_e::SPHERICAL) {
    Math::anglesToVector(longitude, latitude, coordinates);
  } else if (coordinatesType != CoordinatesType_e::CARTESIAN) {
    reportFatal("Unsupported coordinates type for direction evaluation", 0.0);
    return false;
  }
  // The stored vector itself is scaled, so (0,3,4) becomes (0,0.6,0.8) and stays that way for
  // later reads and writes.
  Math::normaliseVector(coordinates);
  bool frameDynamic = false;
  envHandler->getEnvFrameIsDynamic(frame, frameDynamic);
  setIsDynamic(frameDynamic);
  // The frame moves with time, so the vector stays in its own frame and dynamicDirection applies
  // the attitude for the requested time.
  if (frameDynamic) {
    return true;
  }
  double attitude[3][3];
  if (!envHandler->getFrameAttitude(frame, attitude)) {
    reportInfo("Getting coordinates frame attitude matrix for non-dynamic direction", 0.0);
    return false;
  }
  Math::multiplyMV(attitude, coordinates, staticDirection);
  return true;
}

bool DirectionDefinition::evaluateOriginTarget() {
  const char* failure = "Cannot evaluate direction definition";
  if (origin == nullptr) {
    reportError(failure, 0.0);
    reportInfo("Origin position has not been defined", 0.0);
    return false;
  }
  if (!origin->resolve_and_evaluate()) {
    reportInfo("In origin position of direction definition", 0.0);
    return false;
  }
  if (target == nullptr) {
    reportError(failure, 0.0);
    reportInfo("Target position has not been defined", 0.0);
    return false;
  }
  if (!target->resolve_and_evaluate()) {
    reportInfo("In target position of direction definition", 0.0);
    return false;
  }
  using PositionType = PositionDefinition::PositionType_e;
  PositionType originType = PositionType::UNDEFINED;
  PositionType targetType = PositionType::UNDEFINED;
  origin->getPositionType(originType);
  target->getPositionType(targetType);
  int originObject = -1;
  int targetObject = -1;
  // Two positions on the same object would give a zero difference and so no direction. With object
  // 3 on both sides the definition is rejected here; if either type is not OBJECT the test does
  // not apply.
  if (originType == PositionType::OBJECT && targetType == PositionType::OBJECT && origin->getObject(originObject) &&
      target->getObject(targetObject) && originObject == targetObject) {
    reportError(failure, 0.0);
    reportInfo("Origin and target objects are the same", 0.0);
    return false;
  }
  // The derivative is built from object velocities in originTargetAt, which needs an object number
  // on both sides.
  if (isDerivative && (originType != PositionType::OBJECT || targetType != PositionType::OBJECT)) {
    reportError("Cannot evaluate derivative direction definition", 0.0);
    reportInfo(originType != PositionType::OBJECT ? "Origin position is not of type OBJECT"
                                                  : "Target position is not of type OBJECT",
               0.0);
    return false;
  }
  // Marked dynamic even if neither position moves, so only the getDirection overload with a time
  // can deliver this direction.
  setIsDynamic(true);
  return true;
}

bool DirectionDefinition::evaluateComposite(const Composite& parts) {
  const char* failure = "Cannot evaluate direction definition";
  const struct {
    DirectionDefinition* direction;
    const char* missing;
    const char* inside;
  } sides[2] = {{parts.first, parts.firstMissing, parts.inFirst}, {parts.second, parts.secondMissing, parts.inSecond}};
  // The first side is checked completely before the second is looked at, so the messages concern
  // the first problem found. Resolution comes before evaluation because it copies in the data that
  // evaluation checks.
  for (const auto& side : sides) {
    if (side.direction == nullptr) {
      reportError(failure, 0.0);
      reportInfo(side.missing, 0.0);
      return false;
    }
    if (!side.direction->resolveReference() || !side.direction->evaluateDefinition()) {
      reportInfo(side.inside, 0.0);
      return false;
    }
  }
  ReferenceFrame_e firstFrame = EnvironmentIF::UNDEFINED;
  ReferenceFrame_e secondFrame = EnvironmentIF::UNDEFINED;
  parts.first->getReferenceFrame(firstFrame);
  parts.second->getReferenceFrame(secondFrame);
  if (firstFrame == EnvironmentIF::UNDEFINED || secondFrame == EnvironmentIF::UNDEFINED) {
    reportError(failure, 0.0);
    reportInfo(firstFrame == EnvironmentIF::UNDEFINED ? parts.firstFrameUndefined : parts.secondFrameUndefined, 0.0);
    return false;
  }
  // No conversion between frames is done here, so the components of the two vectors can be
  // combined only when they share one frame.
  if (firstFrame != secondFrame) {
    reportError(failure, 0.0);
    reportInfo(parts.incompatibleFrames, 0.0);
    reportInfo(parts.inDefinition, 0.0);
    return false;
  }
  referenceFrame = firstFrame;
  // One moving side is enough to make the result time-dependent: a fixed vector rotated about a
  // moving axis has to be recomputed for each time.
  setIsDynamic(parts.first->getIsDynamic() || parts.second->getIsDynamic());
  if (getIsDynamic()) {
    return true;
  }
  double a[3];
  double b[3];
  parts.first->getDirection(a);
  parts.second->getDirection(b);
  combine(directionType, a, b, rotationAngle, staticDirection);
  // Combining can change the length: the cross product of unit vectors 30 degrees apart has length
  // 0.5, and it is scaled back to 1 here.
  Math::normaliseVector(staticDirection);
  // This must follow combine, which still needs the composite type. Afterwards the result counts
  // as a constant vector, while definitionType keeps the original kind for the next evaluation and
  // for writing.
  directionType = Type::COORDINATES;
  return true;
}

// Both parts are needed by groundTrackAt, which uses the pointers without testing them.
bool DirectionDefinition::evaluateGroundTrack() {
  if (observer == nullptr) {
    reportError("Cannot evaluate observer position", 0.0);
    reportInfo("Observer position has not been defined", 0.0);
    return false;
  }
  if (!observer->resolve_and_evaluate()) {
    reportInfo("In observer position of observer definition", 0.0);
    return false;
  }
  if (targetSurface == nullptr) {
    reportError("Cannot evaluate target surface", 0.0);
    reportInfo("Target surface has not been defined", 0.0);
    return false;
  }
  if (!targetSurface->resolve_and_evaluate()) {
    reportInfo("In target surface of target definition", 0.0);
    return false;
  }
  setIsDynamic(true);
  return true;
}

// The array out is written only on success. A dynamic direction is refused because staticDirection
// holds no valid value for it.
bool DirectionDefinition::getDirection(double out[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (getIsDynamic()) {
    reportError("Cannot compute static direction vector", 0.0);
    reportInfo("Direction definition is dynamic", 0.0);
    return false;
  }
  Math::copyVect(staticDirection, out);
  return true;
}

bool DirectionDefinition::getDirection(double t, double out[3]) {
  if (!resolveReference()) {
    reportError("DirectionDefinition::getDirection ->  Cannot resolve reference", 0.0);
    return false;
  }
  if (!evaluateDefinition()) {
    reportError("DirectionDefinition::getDirection ->  Cannot evaluate definition", 0.0);
    return false;
  }
  if (!getIsDynamic()) {
    return getDirection(out);
  }
  // Working in a local array keeps out unchanged on failure, and the last step turns a vector of
  // arbitrary length into a direction.
  double result[3];
  if (!dynamicDirection(t, result)) {
    return false;
  }
  Math::directionVector(result, out);
  return true;
}

// Goes through the public getDirection, so nested composites recurse at the same t and a constant
// side simply returns its stored vector.
bool DirectionDefinition::subDirectionAt(DirectionDefinition* sub, double t, const char* failure, double out[3]) {
  if (!sub->getDirection(t, out)) {
    reportError(failure, 0.0);
    return false;
  }
  return true;
}

// Expects an evaluated, dynamic definition. The composite case still applies here, because only
// constant composites have their type changed to COORDINATES.
bool DirectionDefinition::dynamicDirection(double t, double out[3]) {
  Composite parts;
  if (composite(parts)) {
    double a[3];
    double b[3];
    if (!subDirectionAt(parts.first, t, parts.inFirst, a) || !subDirectionAt(parts.second, t, parts.inSecond, b)) {
      return false;
    }
    combine(directionType, a, b, rotationAngle, out);
    return true;
  }
  switch (directionType) {
    case Type::COORDINATES: {
      double attitude[3][3];
      if (!envHandler->getFrameAttitude(t, frame, attitude)) {
        reportError("Getting coordinates frame attitude to compute direction", 0.0);
        return false;
      }
      Math::multiplyMV(attitude, coordinates, out);
      return true;
    }
    case Type::ORIGIN_TARGET:
      return originTargetAt(t, out);
    case Type::GTRACK_DIR_VEC:
      return groundTrackAt(t, out);
    default:
      reportFatal("Unsupported direction type for direction evaluation", 0.0);
      return false;
  }
}

bool DirectionDefinition::originTargetAt(double t, double out[3]) {
  double from[3];
  double to[3];
  // Positions give the line from origin to target and velocities give its rate of change; the same
  // difference at the end serves both.
  if (!isDerivative) {
    if (!origin->getPosition(t, from)) {
      reportError("In origin position of direction definition", 0.0);
      return false;
    }
    if (!target->getPosition(t, to)) {
      reportError("In target position of direction definition", 0.0);
      return false;
    }
  } else {
    int originObject = -1;
    int targetObject = -1;
    if (!origin->getObject(originObject) || !envHandler->getObjectVelocity(t, originObject, from)) {
      reportError("In origin velocity of direction definition", 0.0);
      return false;
    }
    if (!target->getObject(targetObject) || !envHandler->getObjectVelocity(t, targetObject, to)) {
      reportError("In target velocity of direction definition", 0.0);
      return false;
    }
  }
  Math::vecDiff(from, to, out);
  return true;
}

// The observer's velocity relative to the rotating body under it. Position and
// velocity are taken relative to the body's centre, so that the result does
// not depend on where the environment puts its origin.
bool DirectionDefinition::groundTrackAt(double t, double out[3]) {
  double position[3];
  if (!observer->getPosition(t, position)) {
    reportError("In observer position of observer definition", 0.0);
    return false;
  }
  int observerObject = -1;
  double velocity[3];
  if (!observer->getObject(observerObject) || !envHandler->getObjectVelocity(t, observerObject, velocity)) {
    reportError("In observer velocity of direction definition", 0.0);
    return false;
  }
  double subPoint[3];
  if (!targetSurface->getSubSCPoint(t, position, subPoint)) {
    reportError("In sub spacecraft point calculation of direction definition", 0.0);
    return false;
  }
  std::unique_ptr<PositionDefinition> centre = targetSurface->getOrigin();
  int body = -1;
  double rate[3];
  double bodyPosition[3];
  double bodyVelocity[3];
  // The order inside the condition matters: the null test protects getObject, and getObject
  // supplies the number that the three later queries use.
  if (centre == nullptr || !centre->getObject(body) || !envHandler->getObjectRotationRate(t, body, rate) ||
      !envHandler->getObjectPosition(t, body, bodyPosition) || !envHandler->getObjectVelocity(t, body, bodyVelocity)) {
    reportError("In target rotation rate of direction definition", 0.0);
    return false;
  }
  // The cross product gives a velocity only with an angular rate in radians. A rate of 180 degrees
  // becomes about 3.1416; unscaled, the carried velocity would be about 57.3 times too large.
  Math::scaleVector(rate, Math::DEG_TO_RAD, rate);
  double relative[3];
  double carried[3];
  Math::vecDiff(bodyPosition, position, relative);
  Math::crossProduct(rate, relative, carried);
  for (int i = 0; i < 3; ++i) {
    // Removes the motion of the body's centre and then the velocity of a point turning with the
    // body at the observer's place. With components 7, 1 and 0.5 the result is 5.5, and an
    // observer turning exactly with the body gets zero.
    out[i] = velocity[i] - bodyVelocity[i] - carried[i];
  }
  return true;
}

}  // namespace sims
