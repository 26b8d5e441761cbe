#include "attitude/events/EventHandler.h"

#include "attitude/config/StringUtils.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

namespace sims {

EventHandler::EventHandler(const ModuleRegistryIF* registryOfModule)
    : FDXmlHandler(registryOfModule), momentumMgr(registryOfModule) {
  setMessagePrefix("EventHandler");
}

EventHandler::~EventHandler() { cleanup(); }

void EventHandler::cleanup() {
  defaultSurface.reset();
  for (auto& event : eventConfigs) cleanupEventConfig(event);
  eventConfigs.clear();
  for (auto& aggregate : aggregates) {
    for (auto& member : aggregate.memberEvents) cleanupEventConfig(member);
  }
  aggregates.clear();
  statesInitialised = false;
  eventData.clear();
  lastUpdateTime = 0.0;
  spacecraftPosition.reset();
  sunPosition.reset();
  spacecraftToSun.reset();
  environmentValid = false;
}

bool EventHandler::initialiseEvents(const char* text) {
  cleanup();
  parseType = EVENT_DEFINITIONS;
  insideDefinition = false;
  return parseEventDefinitions(text);
}

void EventHandler::setFileTraceData(const std::string& fileName) { setTraceFile(EVENT_DEFINITIONS, fileName); }

void EventHandler::resetFileTraceData() { resetTraceFile(EVENT_DEFINITIONS); }

bool EventHandler::validIndex(int index) const { return index >= 0 && index < getNrOfConfiguredEvents(); }

bool EventHandler::checkIndex(int index) const {
  if (validIndex(index)) return true;
  reportError(fmt::format("Event index {} out of range", index), 0.0);
  return false;
}

bool EventHandler::getEventIndex(const std::string& name, int& index) const {
  for (int i = 0; i < getNrOfConfiguredEvents(); ++i) {
    if (StringUtils::equals(eventConfigs[i].name, name, false)) {
      index = i;
      return true;
    }
  }
  reportError("Cannot get index for event " + name, 0.0);
  return false;
}

bool EventHandler::getEventName(int index, std::string& name) const {
  if (!checkIndex(index)) return false;
  name = eventConfigs[index].name;
  return true;
}

bool EventHandler::getEventSeverity(int index, EventSeverity_e& severity) const {
  if (!checkIndex(index)) return false;
  severity = eventConfigs[index].severity;
  return true;
}

bool EventHandler::getEventNeedsAttitude(int index) const {
  return validIndex(index) && eventDefList[eventConfigs[index].type].needsAttitude;
}

bool EventHandler::getEventIsParametric(int index) const {
  return validIndex(index) && eventDefList[eventConfigs[index].type].isParametric;
}

const EventHandler::EventConfig_s* EventHandler::getEventConfig(int index) const {
  return validIndex(index) ? &eventConfigs[index] : nullptr;
}

const EventHandler::EventAggregate_s* EventHandler::getEventAggregate(int index) const {
  return index >= 0 && index < static_cast<int>(aggregates.size()) ? &aggregates[index] : nullptr;
}

// The reader refuses every gravity-gradient event whose object is not an
// environment object, so the name lookup below always finds the object.
void EventHandler::registerEventIndex(int index) {
  if (!validIndex(index) || !isWmmGravityGradientTorqueEvent(eventConfigs[index].type)) return;
  PositionDefinition* object = eventConfigs[index].object.get();
  PositionDefinition::PositionType_e type = PositionDefinition::PositionType_e::UNDEFINED;
  int id = -1;
  if (object == nullptr || environmentHandler == nullptr || !object->getPositionType(type) ||
      type != PositionDefinition::PositionType_e::OBJECT || !object->getObject(id)) {
    return;
  }
  registeredTargets.insert(environmentHandler->getTargetObjectName(id));
}

void EventHandler::cleanupEventConfig(EventConfig_s& record) {
  record.boresight.reset();
  record.refAxis.reset();
  record.object.reset();
  record.target.reset();
  record.planeX.reset();
  record.planeY.reset();
  record.panelNormal.reset();
  record.surface.reset();
}

// Every field but the severity back to its default; definitions the record
// still held are released with it.
void EventHandler::initialiseEventConfig(EventConfig_s& record) {
  const EventSeverity_e severity = record.severity;
  record = EventConfig_s();
  record.severity = severity;
}

}  // namespace sims
