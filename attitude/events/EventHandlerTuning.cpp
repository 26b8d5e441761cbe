#include "attitude/events/EventHandler.h"
#include "attitude/events/PeriodicRange.h"

#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

namespace sims {

namespace {

// A periodic limit brought into the kind's range, expressed in the event's output unit.
double wrappedLimit(const EventHandler::EventConfig_s& event, double value) {
  const EventHandler::EventDef_s& kind = EventHandler::eventDefList[event.type];
  if (!kind.isPeriodic || event.defaultUnitScale == 0.0) return value;
  const double scale = event.outputUnitScale / event.defaultUnitScale;
  return wrapIntoPeriod(value, kind.periodStart * scale, kind.period * scale);
}

bool takesOwnSurfaceOnlyForTarget(EventHandler::EventType_e type) {
  return type == EventHandler::OBJECT_ANGULAR_SIZE || type == EventHandler::FULL_OBJ_IN_FOV ||
         type == EventHandler::PARTIAL_OBJ_IN_FOV;
}

}  // namespace

bool EventHandler::parametricEvent(int index, const char* refusal, EventConfig_s*& event) {
  if (!checkIndex(index)) return false;
  event = &eventConfigs[index];
  const EventDef_s& kind = eventDefList[event->type];
  if (kind.isParametric) return true;
  reportError(refusal + event->name, 0.0);
  reportInfo("Event type " + kind.name + " is not parametric", 0.0);
  return false;
}

bool EventHandler::setParameterProfile(int index, bool flag) {
  EventConfig_s* event = nullptr;
  if (!parametricEvent(index, "Cannot set the get profile flag for event ", event)) return false;
  event->getProfile = flag;
  return true;
}

bool EventHandler::resetParameterProfile(int index) {
  EventConfig_s* event = nullptr;
  if (!parametricEvent(index, "Cannot reset the get profile flag for event ", event)) return false;
  event->getProfile = false;
  return true;
}

bool EventHandler::setParameterTimeStep(int index, double step) {
  if (!checkIndex(index)) return false;
  if (step < 0.0) {
    reportError(fmt::format("Negative time step {:.6g} not allowed", step), 0.0);
    return false;
  }
  if (step == 0.0) {
    reportError("Zero time step not allowed", 0.0);
    return false;
  }
  EventConfig_s* event = nullptr;
  if (!parametricEvent(index, "Cannot set the time step for event ", event)) return false;
  event->timeStep = step;
  event->timeStepDefined = true;
  return true;
}

bool EventHandler::resetParameterTimeStep(int index) {
  EventConfig_s* event = nullptr;
  if (!parametricEvent(index, "Cannot reset the time step for event ", event)) return false;
  event->timeStepDefined = false;
  event->timeStep = 0.0;
  return true;
}

bool EventHandler::setEventMinValue(int index, double value) { return changeLimit(index, false, &value); }
bool EventHandler::resetEventMinValue(int index) { return changeLimit(index, false, nullptr); }
bool EventHandler::setEventMaxValue(int index, double value) { return changeLimit(index, true, &value); }
bool EventHandler::resetEventMaxValue(int index) { return changeLimit(index, true, nullptr); }

// Sets (periodic limits wrapped into the range) or, without a value, clears
// one limit of a parametric event.
bool EventHandler::changeLimit(int index, bool maximum, const double* value) {
  static const char* const kRefusals[2][2] = {
      {"Cannot set the minimum value for event ", "Cannot reset the minimum value for event "},
      {"Cannot set the maximum value for event ", "Cannot reset the maximum value for event "}};
  EventConfig_s* event = nullptr;
  if (!parametricEvent(index, kRefusals[maximum ? 1 : 0][value == nullptr ? 1 : 0], event)) return false;
  (maximum ? event->maxValueDefined : event->minValueDefined) = value != nullptr;
  (maximum ? event->maxValue : event->minValue) = value != nullptr ? wrappedLimit(*event, *value) : 0.0;
  return true;
}

// A kind that works on a surface may take one of its own; the kinds that look
// at an object only when that object is the target body.
bool EventHandler::surfaceEligible(int index, const char* refusal, const char* targetFailure, EventConfig_s*& event) {
  if (!checkIndex(index)) return false;
  event = &eventConfigs[index];
  int targetId = -1;
  if (environmentHandler == nullptr || !environmentHandler->getTargetObjectId(targetId)) {
    reportInfo(targetFailure, 0.0);
    return false;
  }
  bool objectIsTarget = false;
  if (event->object != nullptr) {
    PositionDefinition::PositionType_e type = PositionDefinition::PositionType_e::UNDEFINED;
    int objectId = -1;
    objectIsTarget = event->object->getPositionType(type) && type == PositionDefinition::PositionType_e::OBJECT &&
                     event->object->getObject(objectId) && objectId == targetId;
  }
  const EventDef_s& kind = eventDefList[event->type];
  const bool objectKind = takesOwnSurfaceOnlyForTarget(event->type);
  if (kind.needsSurface && (!objectKind || objectIsTarget)) return true;
  reportError(refusal + event->name, 0.0);
  std::string targetName;
  if (!objectKind) {
    reportInfo("Event type " + kind.name + " does not require a surface", 0.0);
  } else if (environmentHandler->getEnvObjectName(targetId, targetName)) {
    reportInfo("Event object parameter not set to " + targetName, 0.0);
  }
  return false;
}

bool EventHandler::setSurfaceDefinition(int index, const SurfaceDefinition& surface) {
  EventConfig_s* event = nullptr;
  if (!surfaceEligible(index, "Cannot set the surface definition for event ",
                       "Getting target object to set surface definition", event)) {
    return false;
  }
  event->surface = std::make_unique<SurfaceDefinition>(surface);
  refreshRuntimeSurface(index);
  if (!event->surface->resolveReference()) {
    reportInfo("When resolving event surface definition", 0.0);
    return false;
  }
  if (!event->surface->evaluateDefinition()) {
    reportInfo("When evaluating event surface definition", 0.0);
    return false;
  }
  return true;
}

bool EventHandler::resetSurfaceDefinition(int index) {
  EventConfig_s* event = nullptr;
  if (!surfaceEligible(index, "Cannot reset the surface definition for event ",
                       "Getting target object to reset surface definition", event)) {
    return false;
  }
  if (defaultSurface == nullptr) {
    reportError("Cannot reset the surface definition for event " + event->name, 0.0);
    reportInfo("No default surface definition available", 0.0);
    return false;
  }
  event->surface.reset();
  refreshRuntimeSurface(index);
  return true;
}

// The run-time records keep everything else they were built with, but must
// not go on pointing at a surface that the event no longer owns.
void EventHandler::refreshRuntimeSurface(int index) {
  if (index < 0 || index >= static_cast<int>(eventData.size())) return;
  const EventConfig_s& event = eventConfigs[index];
  eventData[index].surface = event.surface != nullptr ? event.surface.get() : defaultSurface.get();
}

}  // namespace sims
