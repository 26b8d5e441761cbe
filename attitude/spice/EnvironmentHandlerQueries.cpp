/*
 * Answers queries about positions, velocities, attitudes, gravity and spheres of influence, and
 * converts vectors between objects and frames. Time-dependent values mostly pass through dataReady
 * and then elementOrInfo, so they need an initialised handler and a valid id. Most methods report
 * a failure and return false, while a second group near the end throws std::runtime_error instead.
 * The Hill sphere methods use both styles, and getOrbitingIdFromHillSpheres turns the exceptions
 * back into a reported false.
 */
#include "attitude/spice/EnvironmentHandler.h"

#include "attitude/config/MathUtils.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace sims {

namespace {

constexpr double kGravitationalConstant = 6.6743e-11;
constexpr double kOneThird = 0.3333333333333333;

}  // namespace

// Adds a message naming the request that failed, so the log shows which query led to the
// underlying error.
bool EnvironmentHandler::elementOrInfo(double time, ElementType_e type, int index, double* values,
                                       const char* failure) {
  if (!getElementValue(time, type, index, values)) {
    reportInfo(failure, 0.0);
    return false;
  }
  return true;
}

bool EnvironmentHandler::getObjectPosition(double time, int id, double* position) {
  // The && matters: the element is not requested unless the handler is initialised and the id is
  // valid.
  return dataReady(isEnvObjectValid(id), "Invalid environment object") &&
         elementOrInfo(time, POSITION, id, position, "Getting object position value from environment");
}

bool EnvironmentHandler::getObjectVelocity(double time, int id, double* velocity) {
  return dataReady(isEnvObjectValid(id), "Invalid environment object") &&
         elementOrInfo(time, VELOCITY, id, velocity, "Getting object velocity value from environment");
}

bool EnvironmentHandler::getFrameAttitude(double time, int id, double matrix[3][3]) {
  double values[9];
  if (!dataReady(isEnvFrameValid(id), "Invalid environment frame") ||
      !elementOrInfo(time, ATTITUDE, id, values, "Getting frame attitude value from environment")) {
    return false;
  }
  for (int k = 0; k < 9; ++k) {
    // The nine values are stored row by row, so k = 5 goes to matrix[1][2]. The caller's matrix is
    // written only after the query has succeeded.
    matrix[k / 3][k % 3] = values[k];
  }
  return true;
}

// Overload without a time, for attitudes that do not change. An initialised handler takes the
// ordinary route with time 0.0; otherwise the implementation is asked directly, which lets static
// frames be read before initialisation.
bool EnvironmentHandler::getFrameAttitude(int id, double matrix[3][3]) {
  if (initialised) {
    return getFrameAttitude(0.0, id, matrix);
  }
  if (!hasImplementation()) {
    return false;
  }
  if (!isEnvFrameValid(id)) {
    reportError("Invalid environment frame", 0.0);
    return false;
  }
  // A dynamic frame has no single attitude, so the fixed time 0.0 passed below would give an
  // arbitrary answer.
  if (frames[id].isDynamic) {
    reportError("Invalid environment frame is dynamic", 0.0);
    return false;
  }
  return environmentImpl->getFrameAttitude(0.0, id, matrix);
}

// Needs only an implementation: neither the initialised flag nor a frame id is consulted.
bool EnvironmentHandler::getScFrameAttitude(double time, double matrix[3][3]) {
  if (!hasImplementation()) {
    return false;
  }
  if (!environmentImpl->getScFrameAttitude(time, matrix)) {
    reportInfo("Getting spacecraft frame attitude", 0.0);
    return false;
  }
  return true;
}

// Without an implementation the request is dropped silently and is not remembered for one that is
// set later.
void EnvironmentHandler::enableTimeChecks(bool flag) {
  if (environmentImpl != nullptr) {
    environmentImpl->enableTimeChecks(flag);
  }
}

bool EnvironmentHandler::getTargetFrameId(int& id) const {
  return roleId(targetFrameId, "Environment setup missing target body frame ID", id);
}

bool EnvironmentHandler::getSpacecraftFrameId(int& id) const {
  return roleId(spacecraftFrameId, "Environment setup missing reference spacecraft frame ID", id);
}

// Restricted to celestial bodies by bodyChecks, which also guarantees that id can index objects.
bool EnvironmentHandler::getObjectGravity(int id, double& gravity) const {
  if (!bodyChecks(id)) {
    return false;
  }
  gravity = objects[id].gravity;
  return true;
}

// Estimates the radius within which a body's gravity dominates that of the body it orbits. Missing
// or unusable set-up data gives false, but a failed position query throws std::runtime_error, so
// callers must handle both.
bool EnvironmentHandler::getObjectHillSphereRadius(int id, double time, double& radius) {
  double m = 0.0;
  if (!getObjectGravity(id, m)) {
    reportError("Invalid object gravity", 0.0);
    return false;
  }
  const std::string& name = objects[id].name;
  // Written as a negated comparison so that NaN is rejected along with zero and negative values.
  if (!(m > 0.0)) {
    reportError("Object " + name + " has invalid gravity attribute.", 0.0);
    return false;
  }
  int sun = -1;
  if (!getSunObjectId(sun)) {
    reportError("Could not obtain Sun Object Id.", 0.0);
    return false;
  }
  if (id == sun) {
    // The Sun orbits nothing in this model, so success with a radius of -1 marks that no sphere
    // applies. Callers must check for it before using the radius as a length.
    radius = -1.0;
    return true;
  }
  const std::string& orbiting = objects[id].orbitingName;
  if (orbiting.empty()) {
    reportError("Object " + name + " has no orbitingName attribute.", 0.0);
    return false;
  }
  int orbited = -1;
  if (!getEnvObjectId(orbiting, orbited)) {
    reportError("Object " + name + " has and invalid orbitingName attribute: " + orbiting, 0.0);
    return false;
  }
  double bigM = 0.0;
  if (!getObjectGravity(orbited, bigM)) {
    reportError("Invalid orbiting object gravity", 0.0);
    return false;
  }
  if (!(bigM > 0.0)) {
    reportError("Object " + orbiting + " has invalid gravity attribute.", 0.0);
    return false;
  }
  double position[3];
  double orbitedPosition[3];
  // The return values can be ignored because this helper throws on failure and otherwise returns
  // true.
  getTargetObjectPosition(time, id, position);
  getTargetObjectPosition(time, orbited, orbitedPosition);
  double difference[3];
  MathUtils::vecDiff(position, orbitedPosition, difference);
  const double d = MathUtils::normVector(difference);
  const double g = kGravitationalConstant;
  // The constant g cancels, leaving d times the cube root of m / (3 * (bigM + m)). For m = 1, bigM
  // = 8 and d = 9 the ratio is 1/27, its cube root 1/3, and the radius 3.
  radius = d * std::pow(g * m / (3.0 * (g * bigM + g * m)), kOneThird);
  return true;
}

// Returns the first entry of gravityObjectIds whose Hill sphere contains the spacecraft. The order
// of that list therefore decides between nested spheres: a moon has to come before its planet to
// be chosen.
bool EnvironmentHandler::getOrbitingIdFromHillSpheres(double time, int& id) {
  try {
    int spacecraft = -1;
    if (!getSpacecraftObjectId(spacecraft)) {
      throw std::runtime_error("Could not get spacecraft id");
    }
    int sun = -1;
    if (!getSunObjectId(sun)) {
      reportError("Could not obtain Sun Object Id.", 0.0);
      return false;
    }
    double scPosition[3];
    if (!getObjectPosition(time, spacecraft, scPosition)) {
      throw std::runtime_error("Could not get spacecraft position");
    }
    for (int candidate : gravityObjectIds) {
      // The Sun is accepted without a distance test and ends the search, so entries listed after
      // it are not considered.
      if (candidate == sun) {
        id = sun;
        return true;
      }
      double position[3];
      getTargetObjectPosition(time, candidate, position);
      double difference[3];
      MathUtils::vecDiff(position, scPosition, difference);
      const double d = MathUtils::normVector(difference);
      double radius = 0.0;
      // A candidate whose radius cannot be computed is skipped and the search goes on. A failed
      // position query throws instead and ends the whole search.
      if (getObjectHillSphereRadius(candidate, time, radius) && radius > d) {
        id = candidate;
        return true;
      }
    }
    // Reached when the list is empty or no sphere matched. It gives false without an error message
    // of its own, and id is unchanged.
    return false;
  } catch (const std::runtime_error& error) {
    reportError(std::string(error.what()) + " in getOrbitingIdFromHillSpheres", 0.0);
    return false;
  }
}

// Shared body of convertPosition and convertVelocity. It rotates the input from inFrame to
// inertial axes and on to outFrame, then adds the offset between the two objects expressed in
// outFrame. On a reported failure out is not written.
bool EnvironmentHandler::convert(double time, bool velocity, int inObject, int inFrame, const double* in,
                                 int outObject, int outFrame, double* out) {
  if (!dataReady(isEnvObjectValid(inObject), "Invalid input environment object")) {
    return false;
  }
  if (!isEnvFrameValid(inFrame)) {
    reportError("Invalid input environment frame", 0.0);
    return false;
  }
  if (!isEnvFrameValid(outFrame)) {
    reportError("Invalid output environment frame", 0.0);
    return false;
  }
  // Both attitude matrices are combined through one common inertial frame, so a frame defined
  // relative to the spacecraft cannot be used here.
  if (frames[inFrame].refFrame != INERTIAL) {
    reportError("Input frame is not relative to the reference inertial frame", 0.0);
    return false;
  }
  if (frames[outFrame].refFrame != INERTIAL) {
    reportError("Output frame is not relative to the reference inertial frame", 0.0);
    return false;
  }
  const auto value = [&](int object, double* result) {
    return velocity ? getObjectVelocity(time, object, result) : getObjectPosition(time, object, result);
  };
  double inValue[3];
  if (!value(inObject, inValue)) {
    reportInfo(velocity ? "Getting input object velocity" : "Getting input object position", 0.0);
    return false;
  }
  double outValue[3];
  // outObject has no check of its own above; an invalid id is caught by this query.
  if (!value(outObject, outValue)) {
    reportInfo(velocity ? "Getting output object velocity" : "Getting output object position", 0.0);
    return false;
  }
  double d[3];
  MathUtils::vecDiff(outValue, inValue, d);
  double outAttitude[3][3];
  if (!getFrameAttitude(time, outFrame, outAttitude)) {
    reportInfo("Getting output frame attitude in the reference inertial frame", 0.0);
    return false;
  }
  double e[3];
  // An attitude matrix takes frame components to inertial ones, so its transpose brings the
  // inertial offset into outFrame.
  MathUtils::multiplyMTV(outAttitude, d, e);
  // With equal frames the two rotations of the input would cancel, so only the offset needs
  // rotating and the second attitude query is saved.
  if (inFrame == outFrame) {
    MathUtils::addVectors(in, e, out);
    return true;
  }
  double inAttitude[3][3];
  if (!getFrameAttitude(time, inFrame, inAttitude)) {
    reportInfo("Getting input frame attitude in the reference inertial frame", 0.0);
    return false;
  }
  double inertial[3];
  MathUtils::multiplyMV(inAttitude, in, inertial);
  double rotated[3];
  MathUtils::multiplyMTV(outAttitude, inertial, rotated);
  MathUtils::addVectors(rotated, e, out);
  return true;
}

bool EnvironmentHandler::convertPosition(double time, int inObject, int inFrame, const double* in, int outObject,
                                         int outFrame, double* out) {
  return convert(time, false, inObject, inFrame, in, outObject, outFrame, out);
}

bool EnvironmentHandler::convertVelocity(double time, int inObject, int inFrame, const double* in, int outObject,
                                         int outFrame, double* out) {
  return convert(time, true, inObject, inFrame, in, outObject, outFrame, out);
}

// Falls back to the number for an invalid id, so error messages can be built without indexing
// objects out of range.
std::string EnvironmentHandler::objectNameOrId(int id) const {
  return isEnvObjectValid(id) ? objects[id].name : int2str(id);
}

// From here on, failures become exceptions, which lets callers chain steps without testing each
// result.
int EnvironmentHandler::getSpacecraftId() const {
  int id = -1;
  if (!getSpacecraftObjectId(id)) {
    throw std::runtime_error("Could not get spacecraft id");
  }
  return id;
}

bool EnvironmentHandler::getSpacecraftPosition(double time, int id, double* position) {
  if (!getObjectPosition(time, id, position)) {
    throw std::runtime_error("Could not get spacecraft position");
  }
  return true;
}

bool EnvironmentHandler::getTargetObjectPosition(double time, int id, double* position) {
  if (!getObjectPosition(time, id, position)) {
    throw std::runtime_error("Could not get target object position for target object " + objectNameOrId(id));
  }
  return true;
}

int EnvironmentHandler::getTargetObjectId() const {
  int id = -1;
  if (!getTargetObjectId(id)) {
    throw std::runtime_error("Could not get target object id");
  }
  return id;
}

// Despite its name this finds any object by name; it does not look at the target role of the
// set-up.
int EnvironmentHandler::getTargetObjectId(const std::string& name) const {
  int id = -1;
  if (!getEnvObjectId(name, id)) {
    throw std::runtime_error("Could not get target object id for target object " + name);
  }
  return id;
}

std::string EnvironmentHandler::getTargetObjectName(int id) const {
  std::string name;
  if (!getEnvObjectName(id, name)) {
    throw std::runtime_error("Could not get target object name for target id " + int2str(id));
  }
  return name;
}

double EnvironmentHandler::getTargetObjectGravity(int id) const {
  double gravity = 0.0;
  if (!getObjectGravity(id, gravity)) {
    throw std::runtime_error("Could not get target object gravity for target object " + objectNameOrId(id));
  }
  return gravity;
}

std::string EnvironmentHandler::int2str(int value) { return fmt::format("{}", value); }

}  // namespace sims
