#include "attitude/spice/EnvironmentHandler.h"

#include "attitude/config/ConfigDefinitions.h"
#include "attitude/config/MathUtils.h"

#include <cstdint>
#include <limits>

// The element cache and the buffer sampled over the planning period.

namespace sims {

void EnvironmentHandler::resetBuffer() {
  // The queries read the element lists emptied here: until the next
  // initialise they must refuse rather than index an empty list.
  initialised = false;
  useBuffer = false;
  notInBufferError = false;
  generateTimeStep = 0.0;
  radiusCached.clear();
  averageRadius.clear();
  rotationRateData.clear();
  positionData.clear();
  velocityData.clear();
  attitudeData.clear();
}

bool EnvironmentHandler::readBufferSettings() {
  using namespace ConfigDefinitions;
  const ParameterValue_s* cache = getParameterValue(PID_ED_USECACHE);
  if (cache == nullptr) {
    reportError("Undefined configuration parameter ED_USECACHE", 0.0);
    return false;
  }
  const ParameterValue_s* buffer = getParameterValue(PID_ED_USEBUFFER);
  if (buffer == nullptr) {
    reportError("Undefined configuration parameter ED_USEBUFFER", 0.0);
    return false;
  }
  useCache = cache->boolValue;
  useBuffer = buffer->boolValue;
  return true;
}

bool EnvironmentHandler::initialise(double start, double end) {
  using namespace ConfigDefinitions;
  initialised = false;
  resetBuffer();
  if (!hasImplementation()) {
    return false;
  }
  if (!environmentImpl->initialise(start, end)) {
    reportInfo("During environment implementation initialisation", 0.0);
    return false;
  }
  if (!readBufferSettings()) {
    return false;
  }
  if (start == 0.0 || end == 0.0) {
    reportError(start == 0.0 && end == 0.0 ? "Undefined environment time range"
                : start == 0.0             ? "Undefined environment start time"
                                           : "Undefined environment end time",
                0.0);
    return false;
  }
  if (!(start < end)) {
    reportError("Invalid environment time range", 0.0);
    reportInfo(std::string("End time ") + (start > end ? "before" : "equal to") + " start time", 0.0);
    return false;
  }
  if (useBuffer) {
    const ParameterValue_s* notInBuffer = getParameterValue(PID_ED_NOTINBUFFERERROR);
    if (notInBuffer == nullptr) {
      reportError("Undefined configuration parameter ED_NOTINBUFFERERROR", 0.0);
      return false;
    }
    const ParameterValue_s* step = getParameterValue(PID_ED_GENERATETIMESTEP);
    if (step == nullptr) {
      reportError("Undefined configuration parameter ED_GENERATETIMESTEP", 0.0);
      return false;
    }
    if (!(step->doubleValue > 0.0)) {
      reportError("Invalid configuration parameter ED_GENERATETIMESTEP", 0.0);
      reportInfo("Time step must be a positive non zero value", 0.0);
      return false;
    }
    notInBufferError = notInBuffer->boolValue;
    generateTimeStep = step->doubleValue;
  }

  bool anyBuffered = false;
  // Rebuilt with the caches, so that a second initialise lists each body once.
  gravityObjectIds.clear();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const EnvironmentObject_s& object = objects[i];
    radiusCached.push_back(false);
    averageRadius.push_back(0.0);
    rotationRateData.emplace_back();
    ElementData_s position;
    ElementData_s velocity;
    if (useBuffer) {
      position.buffered = object.bufferPos;
      position.bufferTimeStep = object.bufferPosTimeStep;
      position.nextSampleTime = start;
      velocity.buffered = object.bufferVel;
      velocity.bufferTimeStep = object.bufferVelTimeStep;
      velocity.nextSampleTime = start;
      anyBuffered = anyBuffered || position.buffered || velocity.buffered;
    }
    positionData.push_back(position);
    velocityData.push_back(velocity);
    if (object.gravity > 0.0) {
      auto at = gravityObjectIds.begin();
      while (at != gravityObjectIds.end() && objects[*at].gravity < object.gravity) {
        ++at;
      }
      gravityObjectIds.insert(at, static_cast<int>(i));
    }
  }
  for (const EnvironmentFrame_s& frame : frames) {
    ElementData_s attitude;
    attitude.dataType = 1;
    if (frame.isDynamic) {
      if (useBuffer) {
        attitude.buffered = frame.bufferAtt;
        attitude.bufferTimeStep = frame.bufferAttTimeStep;
        attitude.nextSampleTime = start;
        anyBuffered = anyBuffered || attitude.buffered;
      }
    } else {
      double matrix[3][3];
      if (!environmentImpl->getFrameAttitude(0.0, static_cast<int>(attitudeData.size()), matrix)) {
        reportInfo("Getting environment attitude for non-dynamic frame " + frame.name, 0.0);
        return false;
      }
      for (int k = 0; k < 9; ++k) {
        attitude.value[k] = matrix[k / 3][k % 3];
      }
      attitude.cacheValid = true;
    }
    attitudeData.push_back(attitude);
  }
  if (anyBuffered && !buildBuffer(start, end)) {
    return false;
  }
  initialised = true;
  return true;
}

std::vector<EnvironmentHandler::ElementData_s>& EnvironmentHandler::elementList(ElementType_e type) {
  switch (type) {
    case ROTATION_RATE:
      return rotationRateData;
    case POSITION:
      return positionData;
    case VELOCITY:
      return velocityData;
    default:
      return attitudeData;
  }
}

bool EnvironmentHandler::sampleVectorEntry(double t, ElementType_e type, int index) {
  ElementData_s& entry = elementList(type)[index];
  const bool isPosition = type == POSITION;
  const std::string& name = objects[index].name;
  double vector[3];
  const bool answered = isPosition ? environmentImpl->getObjectPosition(t, index, vector)
                                   : environmentImpl->getObjectVelocity(t, index, vector);
  if (!answered) {
    reportInfo(std::string(isPosition ? "Getting environment position for object "
                                      : "Getting environment velocity for object ") +
                   name,
               0.0);
    return false;
  }
  for (int k = 0; k < 3; ++k) {
    if (!entry.profiles[k].addParameterSample({t, vector[k]})) {
      reportError(std::string(isPosition ? "Cannot add position sample to profile for object "
                                         : "Cannot add velocity sample to profile for object ") +
                      name,
                  0.0);
      return false;
    }
  }
  return true;
}

bool EnvironmentHandler::sampleAttitudeEntry(double t, int index, bool lastGridTime, double start, double end) {
  ElementData_s& entry = attitudeData[index];
  double matrix[3][3];
  if (!environmentImpl->getFrameAttitude(t, index, matrix)) {
    reportInfo("Getting environment attitude for frame " + frames[index].name, 0.0);
    return false;
  }
  AttitudeProfile::AttitudeSample_s sample;
  sample.time = t;
  MathUtils::matrixToQ(matrix, sample.quaternion);
  entry.attitudeSamples.push_back(sample);
  if (lastGridTime) {
    entry.attitudeProfile.setAttitudeProfile(start, end, static_cast<int>(entry.attitudeSamples.size()),
                                             entry.attitudeSamples.data());
    entry.attitudeSamples.clear();
  }
  return true;
}

bool EnvironmentHandler::refuseGridStep() const {
  reportError("Invalid configuration parameter ED_GENERATETIMESTEP", 0.0);
  reportInfo("Time step too small for the environment time range", 0.0);
  reportInfo("While creating the environment data buffer", 0.0);
  return false;
}

bool EnvironmentHandler::buildBuffer(double start, double end) {
  const double ts = generateTimeStep;
  const double lastGridTime = end - ts / 2.0;
  const ElementType_e order[3] = {POSITION, VELOCITY, ATTITUDE};
  // The profiles count their samples in 32-bit integers.
  if (!((end - start) / ts < static_cast<double>(std::numeric_limits<std::int32_t>::max() - 2))) {
    return refuseGridStep();
  }
  double t = start;
  while (true) {
    const bool isLast = t == end;
    for (ElementType_e type : order) {
      std::vector<ElementData_s>& list = elementList(type);
      for (std::size_t i = 0; i < list.size(); ++i) {
        ElementData_s& entry = list[i];
        if (!entry.buffered || !(entry.nextSampleTime <= t + ts / 2.0)) {
          continue;
        }
        const int index = static_cast<int>(i);
        const bool sampled = type == ATTITUDE ? sampleAttitudeEntry(t, index, isLast, start, end)
                                              : sampleVectorEntry(t, type, index);
        if (!sampled) {
          reportInfo("While creating the environment data buffer", 0.0);
          return false;
        }
        entry.nextSampleTime += entry.bufferTimeStep;
        if (entry.nextSampleTime > lastGridTime) {
          entry.nextSampleTime = end;
        }
      }
    }
    if (isLast) {
      return true;
    }
    const double next = t + ts <= lastGridTime ? t + ts : end;
    // A step below the resolution of the times would never reach the end.
    if (!(next > t)) {
      return refuseGridStep();
    }
    t = next;
  }
}

bool EnvironmentHandler::answerFromBuffer(ElementData_s& entry, double time, double* values) {
  if (entry.dataType == 1) {
    const AttitudeValue value = entry.attitudeProfile.getAttitudeValue(time, AttitudeProfile::QUATERNION);
    if (!value.getValueDefined()) {
      return false;
    }
    double matrix[3][3];
    MathUtils::qToMatrix(value.getQuaternion(), matrix);
    for (int k = 0; k < 9; ++k) {
      values[k] = matrix[k / 3][k % 3];
    }
    return true;
  }
  for (int k = 0; k < 3; ++k) {
    if (!entry.profiles[k].getParameterValue(time, values[k])) {
      return false;
    }
  }
  return true;
}

bool EnvironmentHandler::askImplementation(double time, ElementType_e type, int index, double* values) {
  if (type == ATTITUDE) {
    double matrix[3][3];
    if (!environmentImpl->getFrameAttitude(time, index, matrix)) {
      return false;
    }
    for (int k = 0; k < 9; ++k) {
      values[k] = matrix[k / 3][k % 3];
    }
    return true;
  }
  switch (type) {
    case ROTATION_RATE:
      return environmentImpl->getObjectRotationRate(time, index, values);
    case POSITION:
      return environmentImpl->getObjectPosition(time, index, values);
    default:
      return environmentImpl->getObjectVelocity(time, index, values);
  }
}

bool EnvironmentHandler::getBufferedSunFromSpacecraft(double time, double* state, bool withVelocity) {
  if (!initialised || !useBuffer || !sunObjectId.defined || !spacecraftObjectId.defined || nrOfPosErrCases > 0) {
    return false;
  }
  const int bodies[2] = {sunObjectId.id, spacecraftObjectId.id};
  for (int id : bodies) {
    if (!positionData[id].buffered || !velocityData[id].buffered) {
      return false;
    }
  }
  double start = 0.0;
  double end = 0.0;
  getTimeRange(start, end);
  if (!(time >= start && time <= end)) {
    return false;
  }
  double values[2][6];
  for (int i = 0; i < 2; ++i) {
    if (!getElementValue(time, POSITION, bodies[i], values[i]) ||
        (withVelocity && !getElementValue(time, VELOCITY, bodies[i], values[i] + 3))) {
      return false;
    }
  }
  for (int k = 0; k < (withVelocity ? 6 : 3); ++k) {
    state[k] = values[0][k] - values[1][k];
  }
  return true;
}

bool EnvironmentHandler::getElementValue(double time, ElementType_e type, int index, double* values) {
  if (type != ROTATION_RATE && type != POSITION && type != VELOCITY && type != ATTITUDE) {
    reportFatal("Unsupported element type in environment cache/buffer", 0.0);
    return false;
  }
  ElementData_s& entry = elementList(type)[index];
  // A rotation rate and the attitude of a fixed frame serve every time.
  if (type == ROTATION_RATE || (type == ATTITUDE && !frames[index].isDynamic)) {
    entry.cacheTime = time;
  }
  if (!(entry.cacheValid && entry.cacheTime == time)) {
    entry.cacheValid = false;
    if (entry.dataType != 0 && entry.dataType != 1) {
      reportFatal("Unsupported element data type in environment cache/buffer", 0.0);
      return false;
    }
    if (entry.buffered) {
      if (!answerFromBuffer(entry, time, entry.value)) {
        reportError("Undefined " + getElementLabel(type, index) + " in buffer", 0.0);
        return false;
      }
    } else if (useBuffer && notInBufferError) {
      reportError(getElementLabel(type, index) + " not in environment data buffer", 0.0);
      return false;
    } else {
      if (!hasImplementation()) {
        return false;
      }
      if (!askImplementation(time, type, index, entry.value)) {
        reportError("Getting environment " + getElementLabel(type, index), 0.0);
        return false;
      }
    }
    entry.cacheTime = time;
    entry.cacheValid = useCache;
  }
  if (entry.dataType != 0 && entry.dataType != 1) {
    reportFatal("Unsupported element data type in environment cache/buffer", 0.0);
    return false;
  }
  const int count = entry.dataType == 1 ? 9 : 3;
  for (int k = 0; k < count; ++k) {
    values[k] = entry.value[k];
  }
  if (type == POSITION && nrOfPosErrCases > 0) {
    return addPositionError(time, values);
  }
  return true;
}

}  // namespace sims
