/*
 * Validates and stores the environment set-up, keeps track of special roles such as Sun or
 * spacecraft, and provides the checks that other queries rely on. setEnvironmentSetup accepts a
 * set-up only as a whole and then clears initialised, so data queries are refused until
 * initialisation has been done again. Roles are ids with a defined flag, read through roleId.
 * Average radii come from the implementation and can be cached per object.
 */
#include "attitude/spice/EnvironmentHandler.h"

// Set-up, roles, shared checks, radii and rotation rates.

namespace sims {

namespace {

// Gives unnamed items a label for messages: an empty name at index 2 becomes "number 2", counting
// from zero.
std::string itemName(const std::string& name, std::size_t index) {
  return name.empty() ? "number " + std::to_string(index) : name;
}

}  // namespace

EnvironmentHandler::EnvironmentHandler(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry),
      ConfigHandlerIF(registry),
      environmentImpl(nullptr),
      caseSensitive(false),
      initialised(false),
      useCache(false),
      useBuffer(false),
      notInBufferError(false),
      generateTimeStep(0.0),
      nrOfPosErrCases(0),
      defaultPosErrCase(0),
      currentPosErrCase(0),
      lastPosErrPeriod(-1) {
  setMessagePrefix("EnvironmentHandler");
  resetEnvironmentSetup();
  resetBuffer();
  resetPositionErrors();
}

EnvironmentHandler::~EnvironmentHandler() { cleanup(); }

// environmentImpl is not deleted here: the handler does not own the implementation, which must
// stay alive for as long as it is used.
void EnvironmentHandler::cleanup() {
  resetEnvironmentSetup();
  resetBuffer();
  resetPositionErrors();
}

// The stored set-up is kept, but data obtained through the previous implementation no longer
// counts as initialised.
void EnvironmentHandler::setEnvironmentImpl(EnvironmentIF* implementation) {
  environmentImpl = implementation;
  initialised = false;
}

void EnvironmentHandler::resetEnvironmentSetup() {
  objects.clear();
  frames.clear();
  // These ids are positions in objects, so they lose their meaning once that vector is cleared.
  gravityObjectIds.clear();
  sunObjectId = earthObjectId = targetObjectId = spacecraftObjectId = RoleId();
  targetFrameId = spacecraftFrameId = RoleId();
  initialised = false;
}

// Goes through every object and reports all problems instead of stopping at the first, so one run
// shows everything to be corrected.
bool EnvironmentHandler::checkObjectSetup(const EnvironmentSetup_s& setup) const {
  bool valid = true;
  const auto fail = [&valid, this](const std::string& text) {
    reportError(text, 0.0);
    valid = false;
  };
  for (std::size_t i = 0; i < setup.objects.size(); ++i) {
    const EnvironmentObject_s& object = setup.objects[i];
    const int id = static_cast<int>(i);
    const std::string name = itemName(object.name, i);
    if (object.name.empty()) {
      fail("Undefined name for object number " + std::to_string(i));
    }
    // The role tests fire only when the role index matches an existing object. An index such as -1
    // matches none, passes this check, and later leaves the role undefined.
    if (id == setup.sunObjectId && !object.isBody) {
      fail("Sun object must be a celestial body");
    }
    if (id == setup.earthObjectId && !object.isBody) {
      fail("Earth object must be a celestial body");
    }
    if (id == setup.targetObjectId && !object.isBody) {
      fail("Target object must be a celestial body");
    }
    if (id == setup.spacecraftObjectId && object.isBody) {
      fail("Spacecraft object cannot be a celestial body");
    }
    // The negated comparison rejects zero, negative and NaN steps. The step is ignored when
    // buffering is off.
    if (object.bufferPos && !(object.bufferPosTimeStep > 0.0)) {
      fail("Invalid position buffer time step for object " + name);
      reportInfo("Time step must be a positive non zero value", 0.0);
    }
    if (object.bufferVel && !(object.bufferVelTimeStep > 0.0)) {
      fail("Invalid velocity buffer time step for object " + name);
      reportInfo("Time step must be a positive non zero value", 0.0);
    }
  }
  return valid;
}

// Works like checkObjectSetup, but its rules overlap, so one frame can produce several errors. A
// static spacecraft frame with bufferAtt set and a step of 0 fails three tests: the step, the
// buffering of a static frame, and the buffering of the spacecraft frame.
bool EnvironmentHandler::checkFrameSetup(const EnvironmentSetup_s& setup) const {
  bool valid = true;
  const auto fail = [&valid, this](const std::string& text) {
    reportError(text, 0.0);
    valid = false;
  };
  for (std::size_t i = 0; i < setup.frames.size(); ++i) {
    const EnvironmentFrame_s& frame = setup.frames[i];
    const int id = static_cast<int>(i);
    const std::string name = itemName(frame.name, i);
    const bool isSpacecraftFrame = id == setup.spacecraftFrameId;
    if (frame.name.empty()) {
      fail("Undefined name for frame number " + std::to_string(i));
    }
    if (frame.refFrame != INERTIAL && frame.refFrame != SPACECRAFT) {
      fail("Invalid reference frame for frame " + name);
      reportInfo("Reference frame must be INERTIAL or SPACECRAFT", 0.0);
    }
    if (id == setup.targetFrameId && frame.refFrame != INERTIAL) {
      fail("Target frame must be relative to INERTIAL frame");
    }
    if (isSpacecraftFrame && frame.refFrame != SPACECRAFT) {
      fail("Spacecraft frame must be relative to SPACECRAFT frame");
    }
    if (isSpacecraftFrame && frame.isDynamic) {
      fail("Spacecraft frame cannot be dynamic");
      reportInfo("Spacecraft frame is the same as its reference frame", 0.0);
    }
    if (frame.bufferAtt && !(frame.bufferAttTimeStep > 0.0)) {
      fail("Invalid attitude buffer time step for frame " + name);
      reportInfo("Time step cannot be negative nor zero", 0.0);
    }
    // The attitude of a static frame is constant, so there is nothing to sample over time.
    if (!frame.isDynamic && frame.bufferAtt) {
      fail("Inconsistent setup for non-dynamic frame " + name);
      reportInfo("Non-dynamic frames are never buffered", 0.0);
    }
    if (isSpacecraftFrame && frame.bufferAtt) {
      fail("Spacecraft frame cannot be buffered");
      reportInfo("Spacecraft frame is the same as its reference frame", 0.0);
    }
  }
  return valid;
}

bool EnvironmentHandler::setEnvironmentSetup(const EnvironmentSetup_s& setup, EnvironmentIF* implementation) {
  // Both results are computed before either is tested, so frame errors are reported even when the
  // objects are already invalid.
  const bool objectsValid = checkObjectSetup(setup);
  const bool framesValid = checkFrameSetup(setup);
  // Nothing has been modified yet, so a rejected set-up leaves the previous one in force.
  if (!objectsValid || !framesValid) {
    return false;
  }
  objects = setup.objects;
  frames = setup.frames;
  // Ids gathered for the old objects could point at different ones in the new list.
  gravityObjectIds.clear();
  const auto assign = [](RoleId& role, int index, std::size_t count) {
    // With four objects, index 3 defines the role while 4 and -1 leave it undefined. The old id
    // may then remain, which is why readers must test defined first.
    role.defined = index >= 0 && index < static_cast<int>(count);
    if (role.defined) {
      role.id = index;
    }
  };
  assign(sunObjectId, setup.sunObjectId, objects.size());
  assign(earthObjectId, setup.earthObjectId, objects.size());
  assign(targetObjectId, setup.targetObjectId, objects.size());
  assign(spacecraftObjectId, setup.spacecraftObjectId, objects.size());
  assign(targetFrameId, setup.targetFrameId, frames.size());
  assign(spacecraftFrameId, setup.spacecraftFrameId, frames.size());
  // A null argument keeps the implementation already in place.
  if (implementation != nullptr) {
    environmentImpl = implementation;
  }
  initialised = false;
  return true;
}

// Both outputs are always set first, so a handler that is not ready yields the range 0 to 0
// without an error.
void EnvironmentHandler::getTimeRange(double& start, double& end) const {
  start = 0.0;
  end = 0.0;
  if (initialised && environmentImpl != nullptr) {
    environmentImpl->getTimeRange(start, end);
  }
}

// A role that was left out of the set-up is reported only here, when someone asks for it. In that
// case id is not changed.
bool EnvironmentHandler::roleId(const RoleId& role, const char* missing, int& id) const {
  if (!role.defined) {
    reportError(missing, 0.0);
    return false;
  }
  id = role.id;
  return true;
}

bool EnvironmentHandler::getSunObjectId(int& id) const {
  return roleId(sunObjectId, "Environment setup missing Sun object ID", id);
}

bool EnvironmentHandler::getEarthObjectId(int& id) const {
  return roleId(earthObjectId, "Environment setup missing Earth object ID", id);
}

bool EnvironmentHandler::getTargetObjectId(int& id) const {
  return roleId(targetObjectId, "Environment setup missing target body object ID", id);
}

bool EnvironmentHandler::getSpacecraftObjectId(int& id) const {
  return roleId(spacecraftObjectId, "Environment setup missing spacecraft object ID", id);
}

bool EnvironmentHandler::hasImplementation() const {
  if (environmentImpl == nullptr) {
    reportError("Environment interface implementation missing", 0.0);
    return false;
  }
  return true;
}

// Takes the id test as a ready-made result, so it serves objects and frames alike. Missing
// initialisation is reported in preference to a bad id.
bool EnvironmentHandler::dataReady(bool idValid, const char* invalid) const {
  if (!initialised) {
    reportError("Environment data not initialised", 0.0);
    return false;
  }
  if (!idValid) {
    reportError(invalid, 0.0);
    return false;
  }
  return true;
}

// dataReady must come first, since the body test below indexes objects with id.
bool EnvironmentHandler::bodyChecks(int id) const {
  if (!dataReady(isEnvObjectValid(id), "Invalid environment object")) {
    return false;
  }
  if (!objects[id].isBody) {
    reportError("Invalid environment object is not celestial body", 0.0);
    return false;
  }
  return true;
}

bool EnvironmentHandler::getObjectAverageRadius(int id, double& radius) {
  if (!bodyChecks(id)) {
    return false;
  }
  // Both cache vectors are indexed by object id, so they need an entry for each object before this
  // point is reached.
  if (radiusCached[id]) {
    radius = averageRadius[id];
    return true;
  }
  if (!hasImplementation()) {
    return false;
  }
  double value = 0.0;
  if (!environmentImpl->getObjectAverageRadius(id, value)) {
    reportInfo("Getting environment average radius", 0.0);
    return false;
  }
  // Zero is accepted as a radius; a negative value is refused and never enters the cache.
  if (value < 0.0) {
    reportInfo("Invalid environment object average radius is negative", 0.0);
    return false;
  }
  averageRadius[id] = value;
  // The flag copies useCache, so with caching off the stored number is not reused and the next
  // call asks the implementation again.
  radiusCached[id] = useCache;
  radius = value;
  return true;
}

// Only celestial bodies have a rotation rate here, hence bodyChecks where position and velocity
// use dataReady alone.
bool EnvironmentHandler::getObjectRotationRate(double time, int id, double* rate) {
  return bodyChecks(id) &&
         elementOrInfo(time, ROTATION_RATE, id, rate, "Getting object rotation rate value from environment");
}

// Builds the text that names an element in messages. The meaning of index depends on type: it
// selects a frame for ATTITUDE and an object otherwise. It is not range checked, so callers must
// pass a valid one.
std::string EnvironmentHandler::getElementLabel(ElementType_e type, int index) const {
  switch (type) {
    case ROTATION_RATE:
      return "rotation rate for object " + objects[index].name;
    case POSITION:
      return "position for object " + objects[index].name;
    case VELOCITY:
      return "velocity for object " + objects[index].name;
    case ATTITUDE:
      return "attitude for frame " + frames[index].name;
  }
  // Reached only for a type outside the four cases above. The empty string merely satisfies the
  // return type if reportFatal returns.
  reportFatal("Unsupported element type in environment cache/buffer", 0.0);
  return std::string();
}

}  // namespace sims
