#include "attitude/spice/SPICEEnvironment.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/config/SPICEWrapperIF.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/spice/SpiceFailure.h"
#include "attitude/toolkit/KernelChanges.h"

#include <cmath>

namespace sims {

namespace {

constexpr double kMetresPerKm = 1000.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

SPICEEnvironment::SPICEEnvironment(const SPICEWrapperIF* wrapper, MessageHandlerIF* messages)
    : spiceWrapper(wrapper), messageHandler(messages), startTime(0.0), endTime(0.0) {
  if (messageHandler != nullptr) {
    messageHandler->setMessagePrefix("SPICEEnvironment");
  }
  resetEnvironmentSetup();
}

void SPICEEnvironment::error(const std::string& text) const {
  if (messageHandler != nullptr) {
    messageHandler->reportError(text, 0.0);
  }
}

void SPICEEnvironment::info(const std::string& text) const {
  if (messageHandler != nullptr) {
    messageHandler->reportInfo(text, 0.0);
  }
}

void SPICEEnvironment::toolkitError(const std::string& text) const {
  reportSpiceFailure(messageHandler, text);
}

void SPICEEnvironment::resetEnvironmentSetup() {
  objects.clear();
  objectSpiceNames.clear();
  frames.clear();
  frameSpiceNames.clear();
  refObjectIdx = -1;
  scObjectIdx = -1;
  refFrameIdx = -1;
  scFrameIdx = -1;
  lastStates.clear();
}

bool SPICEEnvironment::setEnvironmentSetup(const EnvironmentSetup_s& setup, const std::vector<std::string>& objectNames,
                                           const std::vector<std::string>& frameNames, int refObject, int refFrame) {
  bool valid = true;
  const auto fail = [&valid, this](const std::string& text) {
    error(text);
    valid = false;
  };
  const int objectCount = static_cast<int>(setup.objects.size());
  const int frameCount = static_cast<int>(setup.frames.size());
  const auto validObject = [objectCount](int id) { return id >= 0 && id < objectCount; };
  const auto validFrame = [frameCount](int id) { return id >= 0 && id < frameCount; };

  if (static_cast<int>(objectNames.size()) != objectCount) {
    fail("Invalid list of SPICE identifiers for objects");
    info("Number of identifiers must match number of objects");
  }
  for (std::size_t i = 0; i < objectNames.size(); ++i) {
    if (objectNames[i].empty()) {
      fail("Undefined SPICE identifier for object number " + std::to_string(i));
    }
  }
  if (static_cast<int>(frameNames.size()) != frameCount) {
    fail("Invalid list of SPICE identifiers for frames");
    info("Number of identifiers must match number of frames");
  }
  for (std::size_t i = 0; i < frameNames.size(); ++i) {
    if (frameNames[i].empty()) {
      fail("Undefined SPICE identifier for frame number " + std::to_string(i));
    }
  }
  if (!validObject(refObject)) {
    fail("Invalid environment reference object for data computation");
  } else if (!setup.objects[refObject].isBody) {
    fail("Environment reference object must be a celestial body");
  }
  if (!validFrame(refFrame)) {
    fail("Invalid environment reference frame for data computation");
  } else {
    if (setup.frames[refFrame].refFrame != INERTIAL) {
      fail("Environment reference frame must be relative to INERTIAL frame");
    }
    if (setup.frames[refFrame].isDynamic) {
      fail("Environment reference frame cannot be dynamic (must be inertial)");
    }
  }
  if (!validObject(setup.spacecraftObjectId)) {
    fail("Invalid environment spacecraft object in setup");
  } else if (setup.objects[setup.spacecraftObjectId].isBody) {
    fail("Environment spacecraft object cannot be a celestial body");
  }
  if (!validFrame(setup.spacecraftFrameId)) {
    info("Invalid environment spacecraft frame in setup");
    return false;
  }
  const EnvironmentFrame_s& scFrame = setup.frames[setup.spacecraftFrameId];
  if (scFrame.refFrame != SPACECRAFT) {
    fail("Environment spacecraft frame must be relative to SPACECRAFT frame");
  }
  if (scFrame.isDynamic) {
    error("Environment spacecraft frame cannot be dynamic");
    info("Spacecraft frame must be the same as its reference frame");
    return false;
  }
  if (!valid) {
    return false;
  }
  objects = setup.objects;
  objectSpiceNames = objectNames;
  refObjectIdx = refObject;
  scObjectIdx = setup.spacecraftObjectId;
  frames = setup.frames;
  frameSpiceNames = frameNames;
  refFrameIdx = refFrame;
  scFrameIdx = setup.spacecraftFrameId;
  // The states remembered were of other names, observer or frame.
  lastStates.assign(objects.size(), LastState());
  return true;
}

bool SPICEEnvironment::initialise(double start, double end) {
  startTime = start;
  endTime = end;
  return true;
}

void SPICEEnvironment::getTimeRange(double& start, double& end) const {
  start = startTime;
  end = endTime;
}

bool SPICEEnvironment::toolkitReady() const {
  if (spiceWrapper == nullptr) {
    error("SPICE wrapper interface implementation missing");
    return false;
  }
  if (spiceWrapper->spice_return()) {
    reportSpiceStillFailing(messageHandler, "Invalid SPICE status requires to stop");
    return false;
  }
  return true;
}

bool SPICEEnvironment::failedCall(const char* text) const {
  if (!spiceWrapper->spice_failed()) {
    return false;
  }
  toolkitError(text);
  return true;
}

bool SPICEEnvironment::failedCallAt(const char* text, double time) const {
  if (!spiceWrapper->spice_failed()) {
    return false;
  }
  toolkitError(std::string(text) + " at " + TimeUtils::absoluteTimeToStr(time));
  return true;
}

bool SPICEEnvironment::ephemerisTime(double time, double& et) const {
  double delta = 0.0;
  spiceWrapper->spice_deltet(time, "UTC", &delta);
  if (failedCall("Problem converting current time to SPICE ephemeris time")) {
    return false;
  }
  et = time + delta;
  return true;
}

bool SPICEEnvironment::readyAt(double time, double& et) const {
  return toolkitReady() && ephemerisTime(time, et);
}

bool SPICEEnvironment::celestialBody(int id) const {
  if (!isEnvObjectValid(id)) {
    error("Invalid environment object");
    return false;
  }
  if (!objects[id].isBody) {
    error("Object is not a celestial body");
    return false;
  }
  return true;
}

bool SPICEEnvironment::getObjectAverageRadius(int id, double& radius) {
  if (!toolkitReady() || !celestialBody(id)) {
    return false;
  }
  double radii[3] = {0.0, 0.0, 0.0};
  std::int64_t count = 0;
  spiceWrapper->spice_bodvrd(objectSpiceNames[id].c_str(), "RADII", 3, &count, radii);
  if (failedCall("Problem while retrieving object radii from SPICE")) {
    return false;
  }
  if (count != 3) {
    error("Invalid object radii values retrieved from SPICE");
    return false;
  }
  double sum = 0.0;
  for (double r : radii) {
    sum += (kMetresPerKm * r) * (kMetresPerKm * r);
  }
  radius = std::sqrt(sum / 3.0);
  return true;
}

bool SPICEEnvironment::getObjectRotationRate(double time, int id, double* rate) {
  double et = 0.0;
  if (!readyAt(time, et) || !celestialBody(id)) {
    return false;
  }
  const char* name = objectSpiceNames[id].c_str();
  double ra[3] = {0.0, 0.0, 0.0};
  double dec[3] = {0.0, 0.0, 0.0};
  double pm[3] = {0.0, 0.0, 0.0};
  std::int64_t raCount = 0;
  std::int64_t decCount = 0;
  std::int64_t pmCount = 0;
  spiceWrapper->spice_bodvrd(name, "POLE_RA", 3, &raCount, ra);
  if (failedCall("Problem while retrieving rotation pole RA from SPICE")) {
    return false;
  }
  spiceWrapper->spice_bodvrd(name, "POLE_DEC", 3, &decCount, dec);
  if (failedCall("Problem while retrieving rotation pole REC from SPICE")) {
    return false;
  }
  spiceWrapper->spice_bodvrd(name, "PM", 3, &pmCount, pm);
  if (failedCall("Problem while retrieving rotation law from SPICE")) {
    return false;
  }
  // The pole needs its constant terms and the rate needs the prime
  // meridian's linear term.
  if (raCount < 1 || decCount < 1 || pmCount < 2) {
    error("Invalid rotation pole or prime meridian values retrieved from SPICE");
    return false;
  }
  double toReference[3][3];
  if (!rotation("J2000", frameSpiceNames[refFrameIdx], et, toReference)) {
    toolkitError("Problem while retrieving J2000 in reference frame from SPICE");
    return false;
  }
  double pole[3];
  MathUtils::anglesToVector(ra[0], dec[0], pole);
  double poleInReference[3];
  MathUtils::multiplyMV(toReference, pole, poleInReference);
  MathUtils::scaleVector(poleInReference, pm[1] / kSecondsPerDay, rate);
  return true;
}

bool SPICEEnvironment::objectState(double time, double et, int id, const double*& state) {
  LastState& last = lastStates[id];
  if (last.valid && last.et == et && last.kernels == kernelGeneration()) {
    state = last.state;
    return true;
  }
  last.valid = false;
  double lightTime = 0.0;
  spiceWrapper->spice_spkezr(objectSpiceNames[id].c_str(), et, frameSpiceNames[refFrameIdx].c_str(), "NONE",
                             objectSpiceNames[refObjectIdx].c_str(), last.state, &lightTime);
  if (failedCallAt("Problem while retrieving state vector from SPICE", time)) {
    return false;
  }
  last.valid = true;
  last.et = et;
  last.kernels = countedKernelGeneration();
  state = last.state;
  return true;
}

bool SPICEEnvironment::getState(double time, int id, double* out, int offset) {
  double et = 0.0;
  if (!readyAt(time, et)) {
    return false;
  }
  if (!isEnvObjectValid(id)) {
    error("Invalid environment object");
    return false;
  }
  const double* state = nullptr;
  if (!objectState(time, et, id, state)) {
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    out[i] = kMetresPerKm * state[offset + i];
  }
  return true;
}

bool SPICEEnvironment::getObjectPosition(double time, int id, double* position) {
  return getState(time, id, position, 0);
}

bool SPICEEnvironment::getObjectVelocity(double time, int id, double* velocity) {
  return getState(time, id, velocity, 3);
}

// False, with the toolkit's error still pending, when the rotation fails.
bool SPICEEnvironment::rotation(const std::string& from, const std::string& to, double et,
                                double matrix[3][3]) const {
  double rotate[9];
  spiceWrapper->spice_pxform(from.c_str(), to.c_str(), et, rotate);
  if (spiceWrapper->spice_failed()) {
    return false;
  }
  for (int i = 0; i < 9; ++i) {
    matrix[i / 3][i % 3] = rotate[i];
  }
  return true;
}

bool SPICEEnvironment::frameRotation(const std::string& from, const std::string& to, double et,
                                     double matrix[3][3]) const {
  if (!rotation(from, to, et, matrix)) {
    toolkitError("Problem while retrieving rotation matrix from SPICE");
    return false;
  }
  return true;
}

bool SPICEEnvironment::getFrameAttitude(double time, int id, double matrix[3][3]) {
  double et = 0.0;
  if (!readyAt(time, et)) {
    return false;
  }
  if (!isEnvFrameValid(id)) {
    error("Invalid environment frame");
    return false;
  }
  if (id == scFrameIdx) {
    MathUtils::identityMatrix(matrix);
    return true;
  }
  std::string target;
  switch (frames[id].refFrame) {
    case SPACECRAFT:
      target = frameSpiceNames[scFrameIdx];
      break;
    case INERTIAL:
      target = frameSpiceNames[refFrameIdx];
      break;
    default:
      if (messageHandler != nullptr) {
        messageHandler->reportFatal("Unsupported reference frame type", 0.0);
      }
      return false;
  }
  return frameRotation(frameSpiceNames[id], target, et, matrix);
}

bool SPICEEnvironment::getScFrameAttitude(double time, double matrix[3][3]) {
  double et = 0.0;
  if (!readyAt(time, et)) {
    return false;
  }
  if (!isEnvFrameValid(scFrameIdx) || !isEnvFrameValid(refFrameIdx)) {
    error("Invalid environment frame");
    return false;
  }
  return frameRotation(frameSpiceNames[scFrameIdx], frameSpiceNames[refFrameIdx], et, matrix);
}

}  // namespace sims
