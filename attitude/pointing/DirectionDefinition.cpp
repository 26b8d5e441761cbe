/*
 * Holds the parameters of a direction, compares directions and copies them deeply; each setter
 * replaces the whole definition. A setter drops the owned parts, stores its own parameters and
 * ends in setType, which marks the direction as not evaluated. The getters and checkIfEqual first
 * call resolve_and_evaluate, so they are not const, can fail, and see the effective type rather
 * than the one that was set. A reference by name is resolved by copying the definition found in
 * the block handler's store over this one.
 */
#include "attitude/pointing/DirectionDefinition.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/DefinitionCopies.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/ReferenceResolution.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

using Type = DirectionDefinition::DirectionType_e;

DirectionDefinition::DirectionDefinition(const ModuleRegistryIF* registry)
    : DefinitionBase(registry, "DirectionDefinition"), envHandler(environmentOf(registry)), moduleRegistry(registry) {}

DirectionDefinition::DirectionDefinition(const DirectionDefinition& other)
    : DefinitionBase(other), envHandler(other.envHandler), moduleRegistry(other.moduleRegistry) {
  copyData(other);
}

DirectionDefinition& DirectionDefinition::operator=(const DirectionDefinition& other) {
  if (this != &other) {
    DefinitionBase::operator=(other);
    copyData(other);
  }
  return *this;
}

// Defined here and not in the header, where PositionDefinition and SurfaceDefinition are only
// declared: the unique_ptr members need the complete types to delete them.
DirectionDefinition::~DirectionDefinition() = default;

// Resets the parameters and parts only. The names, the message settings and the evaluation state
// of the base classes stay as they are, and so do the environment and registry pointers.
void DirectionDefinition::initData() {
  clearData();
  referenceFrame = EnvironmentIF::UNDEFINED;
  directionType = Type::UNDEFINED;
  definitionType = Type::UNDEFINED;
  coordinatesType = CoordinatesType_e::UNDEFINED;
  frame = -1;
  MathUtils::nullVect(coordinates);
  latitude = longitude = 0.0;
  isDerivative = false;
  rotationAngle = 0.0;
  MathUtils::nullVect(staticDirection);
}

// Copies everything this class adds to DefinitionBase; the copy constructor and the assignment
// handle the base part before calling it. A new member has to be added here, or copies and
// resolved references will silently lack it.
void DirectionDefinition::copyData(const DirectionDefinition& other) {
  envHandler = other.envHandler;
  moduleRegistry = other.moduleRegistry;
  referenceFrame = other.referenceFrame;
  directionType = other.directionType;
  definitionType = other.definitionType;
  coordinatesType = other.coordinatesType;
  frame = other.frame;
  MathUtils::copyVect(other.coordinates, coordinates);
  latitude = other.latitude;
  longitude = other.longitude;
  isDerivative = other.isDerivative;
  rotationAngle = other.rotationAngle;
  MathUtils::copyVect(other.staticDirection, staticDirection);
  // Parts are cloned through their own copy constructors, recursively, so two directions never
  // share one. Each assignment frees the part held before, and an empty source gives null, which
  // is why no clearData is needed first.
  origin = copyOf(other.origin);
  target = copyOf(other.target);
  directionAxis = copyOf(other.directionAxis);
  rotationAxis = copyOf(other.rotationAxis);
  firstVector = copyOf(other.firstVector);
  secondVector = copyOf(other.secondVector);
  observer = copyOf(other.observer);
  targetSurface = copyOf(other.targetSurface);
  directionVector = copyOf(other.directionVector);
  normalVector = copyOf(other.normalVector);
}

// Releases the owned parts and nothing else: frame, coordinates, angles and flags keep their old
// values until a setter or initData overwrites them. A new owned member belongs in this list,
// since the setters rely on it to leave no part of an earlier type behind.
void DirectionDefinition::clearData() {
  origin.reset();
  target.reset();
  directionAxis.reset();
  rotationAxis.reset();
  firstVector.reset();
  secondVector.reset();
  observer.reset();
  targetSurface.reset();
  directionVector.reset();
  normalVector.reset();
}

// Both type members start out equal. Evaluation may later change directionType, while
// definitionType keeps what was set for the writers and dumps. Without the reset at the end,
// results evaluated from the earlier parameters could still be taken as current.
void DirectionDefinition::setType(DirectionType_e type, ReferenceFrame_e frameKind) {
  referenceFrame = frameKind;
  directionType = type;
  definitionType = type;
  resetIsEvaluated();
}

void DirectionDefinition::setCoordinates(double x, double y, double z, int frameId) {
  clearData();
  coordinates[0] = x;
  coordinates[1] = y;
  coordinates[2] = z;
  frame = frameId;
  coordinatesType = CoordinatesType_e::CARTESIAN;
  setType(Type::COORDINATES, EnvironmentIF::UNDEFINED);
}

// Longitude comes first here, but getCoordinates hands out latitude first. The number of arguments
// picks the overload: setCoordinates(30.0, 10.0, 5) means longitude 30, latitude 10 in frame 5,
// and a third argument of 5.0 would be converted to that frame id too, not taken as a z
// coordinate.
void DirectionDefinition::setCoordinates(double longitudeDeg, double latitudeDeg, int frameId) {
  clearData();
  longitude = longitudeDeg;
  latitude = latitudeDeg;
  frame = frameId;
  coordinatesType = CoordinatesType_e::SPHERICAL;
  setType(Type::COORDINATES, EnvironmentIF::UNDEFINED);
}

namespace {

// The id of a named environment frame, or a report of the missing name.
bool frameIdOf(EnvironmentHandler* environment, const std::string& name, const MessageHandlerIF& messages, int& id) {
  // A null environment ends in the same report as an unknown frame name.
  if (environment != nullptr && environment->getEnvFrameId(name, id)) {
    return true;
  }
  messages.reportError("Missing frame " + name + " to set direction definition coordinates", 0.0);
  messages.reportInfo("Frame " + name + " is not part of the environment setup", 0.0);
  return false;
}

}  // namespace

bool DirectionDefinition::setCoordinates(double x, double y, double z, const std::string& frameName) {
  int frameId = -1;
  // The id is looked up before anything is cleared, so an unknown frame name leaves the previous
  // definition intact. Passing `*this` as the message handler works only inside the class, because
  // that base is protected.
  if (!frameIdOf(envHandler, frameName, *this, frameId)) {
    return false;
  }
  setCoordinates(x, y, z, frameId);
  return true;
}

bool DirectionDefinition::setCoordinates(double longitudeDeg, double latitudeDeg, const std::string& frameName) {
  int frameId = -1;
  if (!frameIdOf(envHandler, frameName, *this, frameId)) {
    return false;
  }
  setCoordinates(longitudeDeg, latitudeDeg, frameId);
  return true;
}

void DirectionDefinition::setOriginTarget(const PositionDefinition& originPosition,
                                          const PositionDefinition& targetPosition, bool derivative) {
  clearData();
  origin = std::make_unique<PositionDefinition>(originPosition);
  target = std::make_unique<PositionDefinition>(targetPosition);
  isDerivative = derivative;
  // The frame kind is fixed as inertial at once, as for the ground track; the other setters pass
  // UNDEFINED, so for them it is not known from the setter alone.
  setType(Type::ORIGIN_TARGET, EnvironmentIF::INERTIAL);
}

void DirectionDefinition::setRotatedDirVec(const DirectionDefinition& axisToRotate,
                                           const DirectionDefinition& axisOfRotation, double angleDeg) {
  // Copies first: either argument may be a part of this direction.
  auto rotated = std::make_unique<DirectionDefinition>(axisToRotate);
  auto about = std::make_unique<DirectionDefinition>(axisOfRotation);
  clearData();
  directionAxis = std::move(rotated);
  rotationAxis = std::move(about);
  rotationAngle = angleDeg;
  setType(Type::ROTATED_DIR_VEC, EnvironmentIF::UNDEFINED);
}

void DirectionDefinition::setProjVecToPlaneDirVec(const DirectionDefinition& vectorToProject,
                                                  const DirectionDefinition& planeNormal) {
  auto projected = std::make_unique<DirectionDefinition>(vectorToProject);
  auto normal = std::make_unique<DirectionDefinition>(planeNormal);
  clearData();
  directionVector = std::move(projected);
  normalVector = std::move(normal);
  setType(Type::PROJ_VEC_TO_PLANE_DIR, EnvironmentIF::UNDEFINED);
}

// The order of the arguments matters, as swapping them reverses the product: x cross y is +z, y
// cross x is -z. The copies are made before clearData, so this direction itself may be an
// argument; its old definition then lives on as a part of the new one.
void DirectionDefinition::setCrossDirVec(const DirectionDefinition& first, const DirectionDefinition& second) {
  auto left = std::make_unique<DirectionDefinition>(first);
  auto right = std::make_unique<DirectionDefinition>(second);
  clearData();
  firstVector = std::move(left);
  secondVector = std::move(right);
  setType(Type::CROSS_DIR_VEC, EnvironmentIF::UNDEFINED);
}

void DirectionDefinition::setGTrackDirVec(const PositionDefinition& observerPosition,
                                          const SurfaceDefinition& surface) {
  // Copied before clearData for the same reason as in the other composites: the observer or the
  // surface may be held by this direction, and clearing would destroy it before it is read.
  auto position = std::make_unique<PositionDefinition>(observerPosition);
  auto over = std::make_unique<SurfaceDefinition>(surface);
  clearData();
  observer = std::move(position);
  targetSurface = std::move(over);
  setType(Type::GTRACK_DIR_VEC, EnvironmentIF::INERTIAL);
}

bool DirectionDefinition::getReferenceFrame(ReferenceFrame_e& frameKind) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  frameKind = referenceFrame;
  return true;
}

bool DirectionDefinition::getDirectionType(DirectionType_e& type) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  type = directionType;
  return true;
}

// Common gate of the parameter getters: evaluates, then compares with the effective type. A
// constant composite that evaluation has turned into COORDINATES is therefore refused by its own
// getter and accepted by getCoordinates. On false the getters return before they write to their
// output arguments.
bool DirectionDefinition::parametersOf(DirectionType_e type, const char* request) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (directionType != type) {
    reportError(request, 0.0);
    reportInfo("Direction type incompatible with request", 0.0);
    return false;
  }
  return true;
}

bool DirectionDefinition::getCoordinates(CoordinatesType_e& type, int& frameId, double values[3],
                                         double& latitudeDeg, double& longitudeDeg) {
  if (!parametersOf(Type::COORDINATES, "Cannot get coordinates parameters")) {
    return false;
  }
  // The Cartesian values and the angles are all handed out, whichever form was set, so the caller
  // needs `type` to tell which ones to read.
  type = coordinatesType;
  frameId = frame;
  MathUtils::copyVect(coordinates, values);
  latitudeDeg = latitude;
  longitudeDeg = longitude;
  return true;
}

bool DirectionDefinition::getOriginTarget(PositionDefinition& originPosition, PositionDefinition& targetPosition,
                                          bool& derivative) {
  if (!parametersOf(Type::ORIGIN_TARGET, "Cannot get origin and target parameters")) {
    return false;
  }
  // A part that is not held leaves the caller's object unchanged, and the call still returns true.
  assignTo(origin, originPosition);
  assignTo(target, targetPosition);
  derivative = isDerivative;
  return true;
}

bool DirectionDefinition::getRotatedDirVec(DirectionDefinition& axisToRotate, DirectionDefinition& axisOfRotation,
                                           double& angleDeg) {
  if (!parametersOf(Type::ROTATED_DIR_VEC, "Cannot get rotated direction vector parameters")) {
    return false;
  }
  assignTo(directionAxis, axisToRotate);
  assignTo(rotationAxis, axisOfRotation);
  angleDeg = rotationAngle;
  return true;
}

bool DirectionDefinition::getCrossDirVec(DirectionDefinition& first, DirectionDefinition& second) {
  if (!parametersOf(Type::CROSS_DIR_VEC, "Cannot get cross product direction vector parameters")) {
    return false;
  }
  assignTo(firstVector, first);
  assignTo(secondVector, second);
  return true;
}

bool DirectionDefinition::getProjVecToPlaneDirVec(DirectionDefinition& vectorToProject,
                                                  DirectionDefinition& planeNormal) {
  if (!parametersOf(Type::PROJ_VEC_TO_PLANE_DIR, "Cannot get projected vector to plane direction vector parameters")) {
    return false;
  }
  assignTo(directionVector, vectorToProject);
  assignTo(normalVector, planeNormal);
  return true;
}

bool DirectionDefinition::resolveReference() {
  std::string name;
  if (!referenceToFollow(name)) {
    return true;
  }
  BlockHandler* store = getBlockHandlerRef();
  // A missing store and an unknown name both reach followReference as null. The found definition
  // is copied as a whole, so a later change to the one in the store does not show up here.
  DirectionDefinition* found = store != nullptr ? store->getDirectionDefinition(name) : nullptr;
  return followReference(found, "direction", name, [this](const DirectionDefinition& named) { *this = named; });
}

namespace {

// Compares two optional sub-definitions held by both sides; false when the
// comparison cannot be made.
template <class T>
bool compareHeld(const std::unique_ptr<T>& mine, const std::unique_ptr<T>& theirs, bool& equal) {
  // When at least one side is null the pointers themselves are compared, which gives true only if
  // both are null.
  if (mine == nullptr || theirs == nullptr) {
    equal = mine == theirs;
    return true;
  }
  return mine->checkIfEqual(*theirs, equal);
}

}  // namespace

// The return value says whether the comparison could be made, and `equal` is the answer. On false
// `equal` has not been written, so callers must check the result before reading it.
bool DirectionDefinition::checkIfEqual(DirectionDefinition& other, bool& equal) {
  if (!resolve_and_evaluate() || !other.resolve_and_evaluate()) {
    return false;
  }
  bool same = envHandler == other.envHandler && referenceFrame == other.referenceFrame &&
              directionType == other.directionType;
  // The comparison is exact, without a tolerance: components that differ only by rounding, such as
  // 0.1 + 0.2 against 0.3, make the directions unequal.
  if (same && !getIsDynamic() && !other.getIsDynamic()) {
    for (int i = 0; i < 3; ++i) {
      same = same && staticDirection[i] == other.staticDirection[i];
    }
  }
  if (!same) {
    equal = false;
    return true;
  }
  // Both start as true so that a type without parts to compare falls through the switch to an
  // equal result.
  bool firstEqual = true;
  bool secondEqual = true;
  switch (directionType) {
    case Type::COORDINATES:
      // Frame and components must match as given, so the same direction expressed in two different
      // frames counts as unequal. The angles are not looked at here; for constant directions
      // staticDirection has already been compared above.
      equal = frame == other.frame && coordinates[0] == other.coordinates[0] &&
              coordinates[1] == other.coordinates[1] && coordinates[2] == other.coordinates[2];
      return true;
    case Type::ORIGIN_TARGET:
      // A false from compareHeld means that a part could not be compared, not that it differs, so
      // it is passed on as a failure. The second pair is then not tried.
      if (!compareHeld(origin, other.origin, firstEqual) || !compareHeld(target, other.target, secondEqual)) {
        return false;
      }
      equal = firstEqual && secondEqual && isDerivative == other.isDerivative;
      return true;
    case Type::ROTATED_DIR_VEC:
      if (!compareHeld(directionAxis, other.directionAxis, firstEqual) ||
          !compareHeld(rotationAxis, other.rotationAxis, secondEqual)) {
        return false;
      }
      equal = firstEqual && secondEqual && rotationAngle == other.rotationAngle;
      return true;
    case Type::PROJ_VEC_TO_PLANE_DIR:
      if (!compareHeld(directionVector, other.directionVector, firstEqual) ||
          !compareHeld(normalVector, other.normalVector, secondEqual)) {
        return false;
      }
      break;
    case Type::CROSS_DIR_VEC:
      // Parts are matched by position, so a cross b and b cross a are unequal, in line with their
      // opposite results.
      if (!compareHeld(firstVector, other.firstVector, firstEqual) ||
          !compareHeld(secondVector, other.secondVector, secondEqual)) {
        return false;
      }
      break;
    case Type::GTRACK_DIR_VEC:
      if (!compareHeld(observer, other.observer, firstEqual) ||
          !compareHeld(targetSurface, other.targetSurface, secondEqual)) {
        return false;
      }
      break;
    default:
      break;
  }
  // Reached by the types that are described by their two parts alone; those with a further flag,
  // angle or frame have returned from their own case.
  equal = firstEqual && secondEqual;
  return true;
}

}  // namespace sims
