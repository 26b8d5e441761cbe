#include "attitude/events/EventHandler.h"
#include "attitude/events/PeriodicRange.h"

#include "attitude/config/MathUtils.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

#include <stdexcept>

namespace sims {

namespace {

constexpr double kValueTolerance = 1.0e-6;

// Axes given as columns.
void frameFromColumns(const double* x, const double* y, const double* z, double frame[3][3]) {
  for (int i = 0; i < 3; ++i) {
    frame[i][0] = x[i];
    frame[i][1] = y[i];
    frame[i][2] = z[i];
  }
}

// The threshold band around a limit; a periodic band is brought into the
// value range and may then wrap through its end.
void buildBand(double limit, double threshold, const EventHandler::EventDef_s& kind,
               const EventHandler::EventData_s& record, double& low, double& high, bool& wrapped) {
  low = limit - threshold;
  high = limit + threshold;
  if (!kind.isPeriodic) return;
  if (low < record.rangeStart) low = wrapIntoPeriod(low, record.rangeStart, record.period);
  if (high >= record.rangeEnd) high = wrapIntoPeriod(high, record.rangeStart, record.period);
  wrapped = low > high;
}

bool inBand(double value, double low, double high, bool wrapped) {
  return (low <= value && value <= high) || (wrapped && (value >= low || value <= high));
}

}  // namespace

// Where the sizes of objects are needed: the shape of the event's object.
bool EventHandler::objectShapeOf(const EventConfig_s* event, EventData_s& out) const {
  const EventType_e type = event->type;
  const bool shapeKind = type == OBJECT_ANGULAR_SIZE || type == FULL_OBJ_IN_FOV || type == PARTIAL_OBJ_IN_FOV;
  if (event->object == nullptr || !shapeKind) {
    if (type == FULL_OBJ_IN_FOV && event->target != nullptr) out.objectShape = POINT;
    return true;
  }
  using Type = PositionDefinition::PositionType_e;
  Type positionType = Type::UNDEFINED;
  if (!event->object->getPositionType(positionType)) {
    reportInfo("Getting object position type", 0.0);
    return false;
  }
  if (positionType == Type::LANDMARK_XYZ || positionType == Type::LANDMARK_SPH) {
    out.objectShape = POINT;
    if (event->areaType == AREA_RADIUS || event->areaType == AREA_ANGLE) {
      out.objectShape = ELLIPSE;
      out.ellipseKind = ELLIPSE_LANDMARK_AREA;
    }
    return true;
  }
  if (positionType != Type::OBJECT) return true;
  int targetId = -1;
  int objectId = -1;
  if (environmentHandler == nullptr || !environmentHandler->getTargetObjectId(targetId)) {
    reportInfo("Getting target object for events runtime data", 0.0);
    return false;
  }
  if (!event->object->getObject(objectId)) {
    reportInfo("Getting environment object", 0.0);
    return false;
  }
  if (objectId == targetId) {
    out.objectShape = ELLIPSE;
    out.ellipseKind = ELLIPSE_TARGET_BODY;
    return true;
  }
  if (environmentHandler->getObjectAverageRadius(objectId, out.objectRadius)) {
    out.objectShape = SPHERE;
    return true;
  }
  reportError("Invalid environment object parameter", 0.0);
  int spacecraftId = -1;
  if (!environmentHandler->getSpacecraftObjectId(spacecraftId)) {
    reportInfo("Getting spacecraft object for events runtime data", 0.0);
  } else if (objectId == spacecraftId) {
    reportInfo("Object SPACECRAFT not allowed here", 0.0);
  }
  return false;
}

bool EventHandler::getEventRuntimeData(const EventConfig_s* event, EventData_s& out) const {
  out = EventData_s();
  auto constantDirection = [this](DirectionDefinition* direction, double* vector, const char* failure) {
    if (direction == nullptr || direction->getDirection(vector)) return true;
    reportInfo(failure, 0.0);
    return false;
  };
  if (!constantDirection(event->boresight.get(), out.boresight, "Getting boresight direction") ||
      !constantDirection(event->refAxis.get(), out.refAxis, "Getting reference axis direction")) {
    return false;
  }
  if (event->boresight != nullptr && event->refAxis != nullptr) {
    double x[3];
    double y[3];
    MathUtils::computeOrthoVector(out.boresight, out.refAxis, x);
    MathUtils::crossProduct(out.boresight, x, y);
    frameFromColumns(x, y, out.boresight, out.fovFrame);
  }
  if (event->planeX != nullptr && event->planeY != nullptr) {
    double planeX[3];
    double planeY[3];
    if (!constantDirection(event->planeX.get(), planeX, "Getting plane-X direction") ||
        !constantDirection(event->planeY.get(), planeY, "Getting plane-Y direction")) {
      return false;
    }
    double y[3];
    double z[3];
    MathUtils::computeOrthoVector(planeX, planeY, y);
    MathUtils::crossProduct(planeX, y, z);
    frameFromColumns(planeX, y, z, out.planeFrame);
  }
  if (!constantDirection(event->panelNormal.get(), out.panelNormal, "Getting panel normal direction")) return false;
  if (!objectShapeOf(event, out)) return false;
  out.surface = event->surface != nullptr ? event->surface.get() : defaultSurface.get();

  const EventDef_s& kind = eventDefList[event->type];
  if (kind.isParametric && kind.isPeriodic) {
    const double scale = event->outputUnitScale / event->defaultUnitScale;
    out.period = kind.period * scale;
    out.rangeStart = kind.periodStart * scale;
    out.rangeEnd = out.rangeStart + out.period;
    if (event->minValueDefined && event->maxValueDefined) {
      out.limitsDefined = true;
      if (event->minValue > event->maxValue) {
        out.rangeWrapped = true;
        out.rangeMidValue = (event->minValue + event->maxValue) * 0.5;
      }
    }
  }
  if (event->thresholdDefined) {
    if (event->minValueDefined) {
      out.minBandDefined = true;
      buildBand(event->minValue, event->threshold, kind, out, out.minBandLow, out.minBandHigh, out.minBandWrapped);
    }
    if (event->maxValueDefined) {
      out.maxBandDefined = true;
      buildBand(event->maxValue, event->threshold, kind, out, out.maxBandLow, out.maxBandHigh, out.maxBandWrapped);
    }
  }
  if (event->aggregate) {
    for (const auto& member : aggregates[event->aggregateIndex].memberEvents) {
      EventData_s memberRecord;
      if (!getEventRuntimeData(&member, memberRecord)) {
        reportInfo("Getting runtime data for aggregated eventConfig", 0.0);
        return false;
      }
      out.members.push_back(std::move(memberRecord));
    }
  }
  return true;
}

bool EventHandler::makeEnvironmentDefinitions(std::unique_ptr<PositionDefinition>& spacecraft,
                                              std::unique_ptr<PositionDefinition>& sun,
                                              std::unique_ptr<DirectionDefinition>& spacecraftToSunDirection) const {
  int sunId = -1;
  int spacecraftId = -1;
  if (environmentHandler == nullptr || !environmentHandler->getSunObjectId(sunId)) {
    reportInfo("Getting Sun object to initialise environment events", 0.0);
    return false;
  }
  if (!environmentHandler->getSpacecraftObjectId(spacecraftId)) {
    reportInfo("Getting spacecraft object to initialise environment events", 0.0);
    return false;
  }
  spacecraft = std::make_unique<PositionDefinition>(registry);
  spacecraft->setObject(spacecraftId);
  sun = std::make_unique<PositionDefinition>(registry);
  sun->setObject(sunId);
  spacecraftToSunDirection = std::make_unique<DirectionDefinition>(registry);
  spacecraftToSunDirection->setOriginTarget(*spacecraft, *sun, false);
  return true;
}

bool EventHandler::initEventStates() {
  statesInitialised = false;
  eventData.clear();
  for (const auto& event : eventConfigs) {
    EventData_s record;
    if (!getEventRuntimeData(&event, record)) return false;
    eventData.push_back(std::move(record));
  }
  lastUpdateTime = 0.0;
  if (!makeEnvironmentDefinitions(spacecraftPosition, sunPosition, spacecraftToSun)) return false;
  environmentValid = false;
  statesInitialised = true;

  registeredTargets.clear();
  momentumMgr.reset();
  for (const auto& event : eventConfigs) {
    int objectId = -1;
    if (!isWmmGravityGradientTorqueEvent(event.type) || event.object == nullptr || !event.object->getObject(objectId)) {
      continue;
    }
    try {
      momentumMgr.add(environmentHandler->getTargetObjectName(objectId));
    } catch (const std::runtime_error&) {
      reportInfo("Adding gravity gradient torque target object to initialise environment events", 0.0);
    }
  }
  return true;
}

bool EventHandler::updateEventStates(double t, const AttitudeValue& attitude) {
  if (!statesInitialised) {
    reportError("Cannot update event states", 0.0);
    reportInfo("Event states not initialised", 0.0);
    return false;
  }
  environmentValid = false;
  lastUpdateTime = t;
  if (!attitude.getValueDefined()) return true;
  if (!getEnvironmentData(t, attitude, *spacecraftPosition, *sunPosition, *spacecraftToSun, environmentData)) {
    return false;
  }
  environmentValid = true;
  for (const auto& name : registeredTargets) {
    try {
      momentumMgr.update(name, t, attitude.getQuaternion());
    } catch (const std::runtime_error& error) {
      reportError("Cannot update event states for gravity gradient torque", 0.0);
      reportInfo(error.what(), 0.0);
      break;
    }
  }
  return true;
}

bool EventHandler::getEnvironmentData(double t, const AttitudeValue& attitude, PositionDefinition& spacecraft,
                                      PositionDefinition& sun, DirectionDefinition& spacecraftToSunDirection,
                                      EnvironmentData_s& out) const {
  if (!spacecraft.getPosition(t, out.spacecraftPosition)) {
    reportInfo("Getting spacecraft position", 0.0);
    return false;
  }
  if (!sun.getPosition(t, out.sunPosition)) {
    reportInfo("Getting Sun position", 0.0);
    return false;
  }
  if (!attitude.getValueDefined()) {
    reportError("Spacecraft attitude not defined", 0.0);
    return false;
  }
  out.attitude = attitude;
  MathUtils::qToMatrix(attitude.getQuaternion(), out.attitudeMatrix);
  if (!spacecraftToSunDirection.getDirection(t, out.sunDirection)) {
    reportInfo("Getting spacecraft to Sun direction", 0.0);
    return false;
  }
  MathUtils::multiplyMTV(out.attitudeMatrix, out.sunDirection, out.sunDirectionSc);
  return true;
}

void EventHandler::resetRecordState(const EventConfig_s* event, EventData_s* record) const {
  record->lastState = false;
  if (event->thresholdDefined) {
    record->minLatch = false;
    record->maxLatch = false;
  }
}

bool EventHandler::computeEventState(int index, double t, bool& state, double& value) {
  if (!statesInitialised) {
    reportError("Cannot compute event state", 0.0);
    reportInfo("Event states not initialised", 0.0);
    return false;
  }
  if (t != lastUpdateTime) {
    reportError("Cannot compute event state", 0.0);
    reportInfo("Event states not updated at current time", 0.0);
    return false;
  }
  if (!checkIndex(index)) return false;
  state = false;
  value = 0.0;
  const EventConfig_s* event = &eventConfigs[index];
  EventData_s* record = &eventData[index];
  if (!environmentValid) {
    resetRecordState(event, record);
    return true;
  }
  if (!processEventState(t, environmentData, event, &eventDefList[event->type], record, state, value)) {
    resetRecordState(event, record);
    return false;
  }
  record->lastState = state;
  return true;
}

bool EventHandler::processEventState(double t, const EnvironmentData_s& environment, const EventConfig_s* event,
                                     const EventDef_s* kind, EventData_s* record, bool& state, double& value) const {
  bool valid = true;
  bool inMinBand = false;
  bool inMaxBand = false;
  if (event->aggregate) {
    const auto& members = aggregates[event->aggregateIndex].memberEvents;
    for (std::size_t i = 0; i < members.size(); ++i) {
      bool memberState = false;
      double memberValue = 0.0;
      if (!processEventState(t, environment, &members[i], &eventDefList[members[i].type], &record->members[i],
                             memberState, memberValue)) {
        reportInfo("Processing events state of an aggregated event", 0.0);
        return false;
      }
      if (memberState) state = true;
    }
  } else if (kind->isParametric) {
    if (!processEventStateParametric(t, environment, event, kind, record, value, valid)) return false;
    isParamValueInRegion(event, kind, record, value, state, inMinBand, inMaxBand);
  } else if (!processEventStateNonParametric(t, environment, event, kind, record, state)) {
    return false;
  }
  if (event->inverted) state = !state;
  if (event->thresholdDefined) applyHysteresis(event, record, inMinBand, inMaxBand, state, value);
  if (!valid) {
    state = false;
    if (event->thresholdDefined) {
      record->minLatch = false;
      record->maxLatch = false;
    }
  }
  return true;
}

// The first change of state inside a threshold band goes through and arms the
// band's latch; while the value stays in the band later changes are held back
// and the limit is reported as the value; leaving the band releases the latch.
void EventHandler::applyHysteresis(const EventConfig_s* event, EventData_s* record, bool inMinBand, bool inMaxBand,
                                   bool& state, double& value) const {
  const bool last = record->lastState;
  const bool changed = state != last;
  auto band = [&](bool defined, bool& latch, bool inBandNow, double limit) {
    if (!defined) return;
    if (latch && inBandNow && changed) {
      state = last;
      value = MathUtils::roundOff(limit, kValueTolerance);
    }
    if (latch) {
      if (!inBandNow) latch = false;
    } else if (changed && inBandNow) {
      latch = true;
    }
  };
  band(record->minBandDefined, record->minLatch, inMinBand, event->minValue);
  band(record->maxBandDefined, record->maxLatch, inMaxBand, event->maxValue);
}

void EventHandler::isParamValueInRegion(const EventConfig_s* event, const EventDef_s* kind, const EventData_s* record,
                                        double& value, bool& state, bool& inMinBand, bool& inMaxBand) {
  value = MathUtils::roundOff(value * event->outputUnitScale, kValueTolerance);
  const double minimum = event->minValue;
  const double maximum = event->maxValue;
  bool in = false;
  if (!kind->isPeriodic) {
    in = (!event->minValueDefined || value >= minimum) && (!event->maxValueDefined || value <= maximum);
  } else {
    value = wrapIntoPeriod(value, record->rangeStart, record->period);
    if (!record->limitsDefined) {
      in = true;
    } else if (record->rangeWrapped) {
      in = value >= minimum || value <= maximum;
    } else {
      in = minimum <= value && value <= maximum;
    }
  }
  if (in) state = true;
  if (!event->thresholdDefined) return;
  const bool periodic = kind->isPeriodic;
  if (record->minBandDefined &&
      inBand(value, record->minBandLow, record->minBandHigh, periodic && record->minBandWrapped)) {
    inMinBand = true;
  }
  if (record->maxBandDefined &&
      inBand(value, record->maxBandLow, record->maxBandHigh, periodic && record->maxBandWrapped)) {
    inMaxBand = true;
  }
}

}  // namespace sims
