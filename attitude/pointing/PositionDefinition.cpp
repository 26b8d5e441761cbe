/*
 * Holds a point as one of three variants and turns it into an inertial position on request. The
 * setters store their arguments unchecked, choose the variant and clear the evaluated flag; the
 * queries and getPosition first call resolve_and_evaluate, so a bad index or a missing surface
 * shows up there and not in the setter. Resolving replaces a name by an environment object or by a
 * copy of the named position, and evaluating checks the variant against the environment handler.
 * Code after that call relies on those checks and dereferences the handler or the surface without
 * testing it again.
 */
#include "attitude/pointing/PositionDefinition.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/DefinitionCopies.h"
#include "attitude/pointing/ReferenceResolution.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

using Type = PositionDefinition::PositionType_e;

PositionDefinition::PositionDefinition(const ModuleRegistryIF* registry)
    : DefinitionBase(registry, "PositionDefinition"), environmentHandler(environmentOf(registry)) {}

PositionDefinition::PositionDefinition(const PositionDefinition& other)
    : DefinitionBase(other), environmentHandler(other.environmentHandler) {
  // The surface is a unique_ptr, which has no copy of its own, so the copy operations are written
  // out and share copyData.
  copyData(other);
}

PositionDefinition& PositionDefinition::operator=(const PositionDefinition& other) {
  if (this != &other) {
    DefinitionBase::operator=(other);
    copyData(other);
  }
  return *this;
}

// Defined here because the header only forward-declares SurfaceDefinition, and unique_ptr needs
// the complete type to delete it.
PositionDefinition::~PositionDefinition() = default;

// Puts the stored values back to those of a new definition, but keeps the environment handler.
void PositionDefinition::initData() {
  positionType = Type::UNDEFINED;
  object = -1;
  frame = -1;
  x = y = z = 0.0;
  surface.reset();
  longitude = latitude = altitude = 0.0;
}

void PositionDefinition::copyData(const PositionDefinition& other) {
  environmentHandler = other.environmentHandler;
  positionType = other.positionType;
  object = other.object;
  frame = other.frame;
  x = other.x;
  y = other.y;
  z = other.z;
  longitude = other.longitude;
  latitude = other.latitude;
  altitude = other.altitude;
  // The copy gets a surface object of its own, so changing one definition's surface leaves the
  // other's alone.
  surface = copyOf(other.surface);
}

void PositionDefinition::clearData() { surface.reset(); }

// Only the fields of the chosen variant are written. Here frame, coordinates and angles keep their
// old values, which is harmless as long as readers go by positionType first.
void PositionDefinition::setObject(int objectIndex) {
  surface.reset();
  object = objectIndex;
  positionType = Type::OBJECT;
  resetIsEvaluated();
}

void PositionDefinition::setLandmark(int objectIndex, int frameIndex, const double coordinates[3]) {
  surface.reset();
  x = coordinates[0];
  y = coordinates[1];
  z = coordinates[2];
  object = objectIndex;
  frame = frameIndex;
  positionType = Type::LANDMARK_XYZ;
  resetIsEvaluated();
}

void PositionDefinition::setLandmark(const SurfaceDefinition& surfaceDefinition, double longitudeDeg,
                                     double latitudeDeg, double altitudeMetres) {
  // Takes a copy, so the caller's surface may change or go away afterwards. Resolving during
  // evaluation also acts on this copy.
  surface = std::make_unique<SurfaceDefinition>(surfaceDefinition);
  longitude = longitudeDeg;
  latitude = latitudeDeg;
  altitude = altitudeMetres;
  positionType = Type::LANDMARK_SPH;
  resetIsEvaluated();
}

bool PositionDefinition::getPositionType(PositionType_e& type) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  type = positionType;
  return true;
}

// Answers only for the OBJECT variant; for a landmark it reports an error and leaves objectIndex
// as it was.
bool PositionDefinition::getObject(int& objectIndex) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (positionType != Type::OBJECT) {
    reportError("Position object has not been defined", 0.0);
    return false;
  }
  objectIndex = object;
  return true;
}

bool PositionDefinition::getLandmark(int& objectIndex, int& frameIndex, double coordinates[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (positionType != Type::LANDMARK_XYZ) {
    reportError("Cartesian position landmark has not been defined", 0.0);
    return false;
  }
  objectIndex = object;
  frameIndex = frame;
  coordinates[0] = x;
  coordinates[1] = y;
  coordinates[2] = z;
  return true;
}

bool PositionDefinition::getLandmark(SurfaceDefinition& surfaceDefinition, double& longitudeDeg, double& latitudeDeg,
                                     double& altitudeMetres) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (positionType != Type::LANDMARK_SPH) {
    reportError("Spherical position landmark has not been defined", 0.0);
    return false;
  }
  if (surface != nullptr) {
    surfaceDefinition = *surface;
  }
  longitudeDeg = longitude;
  latitudeDeg = latitude;
  altitudeMetres = altitude;
  return true;
}

// The return value says whether the comparison could be made, and equal carries the answer. Either
// side may be resolved and evaluated on the way, which is why neither is const.
bool PositionDefinition::checkIfEqual(PositionDefinition& other, bool& equal) {
  if (!resolve_and_evaluate() || !other.resolve_and_evaluate()) {
    return false;
  }
  // Object and frame indices are compared only between definitions that use the same handler; with
  // different handlers the result is unequal, not a failure.
  if (environmentHandler != other.environmentHandler || positionType != other.positionType) {
    equal = false;
    return true;
  }
  switch (positionType) {
    case Type::OBJECT:
      equal = object == other.object;
      break;
    case Type::LANDMARK_XYZ:
      equal = object == other.object && frame == other.frame && x == other.x && y == other.y && z == other.z;
      break;
    case Type::LANDMARK_SPH: {
      bool sameSurface = false;
      if (!surface->checkIfEqual(*other.surface, sameSurface)) {
        return false;
      }
      // Stored values are compared exactly, without tolerance or wrapping: longitudes 0 and 360
      // count as different.
      equal = sameSurface && longitude == other.longitude && latitude == other.latitude && altitude == other.altitude;
      break;
    }
    default:
      equal = true;
      break;
  }
  return true;
}

bool PositionDefinition::resolveReference() {
  std::string name;
  if (!referenceToFollow(name)) {
    // Nothing to follow counts as success, so definitions set directly pass through here
    // unchanged.
    return true;
  }
  // Environment objects take precedence over named positions.
  int objectIndex = -1;
  if (environmentHandler != nullptr && environmentHandler->getEnvObjectId(name, objectIndex)) {
    surface.reset();
    object = objectIndex;
    positionType = Type::OBJECT;
    resetIsEvaluated();
    // The definition is now a plain object position and drops the name, so it no longer depends on
    // a lookup.
    resetReferenceName();
    setIsResolved(true);
    return true;
  }
  BlockHandler* store = getBlockHandlerRef();
  PositionDefinition* target = store != nullptr ? store->getPositionDefinition(name) : nullptr;
  // A missing target is reported by followReference. Otherwise the target is resolved and
  // evaluated first, then assigned over this whole definition. If A names B and B names A, the
  // second visit to A finds its resolving flag set and fails instead of recursing forever.
  return followReference(target, "position", name, [this](const PositionDefinition& found) { *this = found; });
}

bool PositionDefinition::evaluateDefinition() {
  // A passed check is remembered until a setter clears the flag. A failed one is not, so the next
  // query checks and reports again.
  if (getIsEvaluated()) {
    return true;
  }
  bool valid = false;
  switch (positionType) {
    case Type::UNDEFINED:
      reportError("Cannot evaluate position definition", 0.0);
      reportInfo("Position type is UNDEFINED", 0.0);
      break;
    case Type::OBJECT:
      valid = environmentHandler != nullptr && environmentHandler->isEnvObjectValid(object);
      if (!valid) {
        reportError("Cannot evaluate position definition", 0.0);
        reportInfo("Position object is not valid", 0.0);
      }
      break;
    case Type::LANDMARK_XYZ:
      valid = evaluateLandmarkXyz();
      break;
    case Type::LANDMARK_SPH:
      valid = evaluateLandmarkSph();
      break;
    default:
      break;
  }
  if (!valid) {
    return false;
  }
  setIsEvaluated(true);
  // Landmarks count as dynamic too, since the body that carries them moves with time even though
  // their local coordinates are constant.
  setIsDynamic(true);
  return true;
}

bool PositionDefinition::evaluateLandmarkXyz() {
  const char* failure = "Cannot evaluate landmark position definition";
  if (environmentHandler == nullptr || !environmentHandler->isEnvObjectValid(object)) {
    reportError(failure, 0.0);
    reportInfo("Position object is not valid", 0.0);
    return false;
  }
  bool isBody = false;
  if (!environmentHandler->getEnvObjectIsBody(object, isBody)) {
    reportInfo("Checking if landmark position object is a celestial body", 0.0);
    return false;
  }
  // An object such as the spacecraft can be valid in itself and is still refused as the origin of
  // a landmark.
  if (!isBody) {
    reportError(failure, 0.0);
    reportInfo("Position object must be a celestial body", 0.0);
    return false;
  }
  if (!environmentHandler->isEnvFrameValid(frame)) {
    reportError(failure, 0.0);
    reportInfo("Position frame is not valid", 0.0);
    return false;
  }
  return true;
}

bool PositionDefinition::evaluateLandmarkSph() {
  if (surface == nullptr) {
    reportError("Cannot evaluate landmark position definition", 0.0);
    reportInfo("Position surface has not been defined", 0.0);
    return false;
  }
  // The surface may itself be a reference. It is resolved here so that getPosition and
  // checkIfEqual can use it directly.
  if (!surface->resolve_and_evaluate()) {
    reportInfo("In surface of landmark position definition", 0.0);
    return false;
  }
  return true;
}

bool PositionDefinition::getPosition(double t, double out[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  switch (positionType) {
    case Type::LANDMARK_SPH:
      if (!surface->getLandmarkPoint(t, longitude, latitude, altitude, out)) {
        reportInfo("Getting landmark position in the reference inertial frame", 0.0);
        return false;
      }
      return true;
    case Type::LANDMARK_XYZ: {
      double body[3];
      if (!environmentHandler->getObjectPosition(t, object, body)) {
        reportInfo("Getting object position to compute landmark position", 0.0);
        return false;
      }
      double attitude[3][3];
      if (!environmentHandler->getFrameAttitude(t, frame, attitude)) {
        reportInfo("Getting frame attitude to compute landmark position", 0.0);
        return false;
      }
      const double local[3] = {x, y, z};
      double offset[3];
      // The attitude matrix turns frame coordinates into inertial ones, and the body's position
      // then shifts them. With an identity attitude, a body at (1000, 0, 0) and local coordinates
      // (0, 0, 500) give (1000, 0, 500).
      MathUtils::multiplyMV(attitude, local, offset);
      MathUtils::addVectors(body, offset, out);
      return true;
    }
    case Type::OBJECT:
      if (!environmentHandler->getObjectPosition(t, object, out)) {
        reportInfo("Getting object position in the reference inertial frame", 0.0);
        return false;
      }
      return true;
    default:
      reportFatal("Unsupported position type to compute position", 0.0);
      return false;
  }
}

}  // namespace sims
