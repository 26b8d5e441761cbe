#include "attitude/hix/HIX.h"

#include "attitude/config/MessageHandler.h"
#include "attitude/events/EventHandler.h"

// Geometric events: the module's event handler does the work. Every
// operation but the count clears the message buffer first; loading events
// and computing windows are refused while a parameter has no value.
namespace sims {

namespace {
const char kInvalidConfiguration[] = "Impossible to initialise the module with invalid configuration";
}  // namespace

bool HIX::initialiseEvents(const char* text) {
  if (!configurationReady(kInvalidConfiguration)) return false;
  return eventHandler->initialiseEvents(text);
}

bool HIX::getEventIndex(const std::string& name, int& index) {
  clearMessages();
  return eventHandler->getEventIndex(name, index);
}

void HIX::registerEventIndex(int index) {
  clearMessages();
  eventHandler->registerEventIndex(index);
}

std::string HIX::getEventName(int index) {
  clearMessages();
  std::string name;
  return eventHandler->getEventName(index, name) ? name : std::string();
}

int HIX::getEventSeverity(int index) {
  clearMessages();
  EventHandler::EventSeverity_e severity = EventHandler::SEVERITY_NONE;
  return eventHandler->getEventSeverity(index, severity) ? static_cast<int>(severity) : -1;
}

int HIX::getNrOfConfiguredEvents() { return eventHandler->getNrOfConfiguredEvents(); }

bool HIX::getEventNeedsAttitude(int index) {
  clearMessages();
  return eventHandler->getEventNeedsAttitude(index);
}

bool HIX::getEventIsParametric(int index) {
  clearMessages();
  return eventHandler->getEventIsParametric(index);
}

void HIX::setParameterProfile(int index, bool flag) {
  clearMessages();
  eventHandler->setParameterProfile(index, flag);
}

void HIX::resetParameterProfile(int index) {
  clearMessages();
  eventHandler->resetParameterProfile(index);
}

void HIX::setParameterTimeStep(int index, double step) {
  clearMessages();
  eventHandler->setParameterTimeStep(index, step);
}

void HIX::resetParameterTimeStep(int index) {
  clearMessages();
  eventHandler->resetParameterTimeStep(index);
}

void HIX::setEventMinValue(int index, double value) {
  clearMessages();
  eventHandler->setEventMinValue(index, value);
}

void HIX::resetEventMinValue(int index) {
  clearMessages();
  eventHandler->resetEventMinValue(index);
}

void HIX::setEventMaxValue(int index, double value) {
  clearMessages();
  eventHandler->setEventMaxValue(index, value);
}

void HIX::resetEventMaxValue(int index) {
  clearMessages();
  eventHandler->resetEventMaxValue(index);
}

void HIX::setSurfaceDefinition(int index, const SurfaceDefinition& surface) {
  clearMessages();
  eventHandler->setSurfaceDefinition(index, surface);
}

void HIX::resetSurfaceDefinition(int index) {
  clearMessages();
  eventHandler->resetSurfaceDefinition(index);
}

bool HIX::computeEvents(const std::vector<int>& indices, AttitudeProfileList& profiles, double start, double end,
                        std::vector<EventDefinitions::EventData_s>& results) {
  if (!configurationReady("Impossible to compute events with invalid configuration")) return false;
  return eventHandler->computeEvents(indices, profiles, start, end, results);
}

bool HIX::initEventStates() {
  clearMessages();
  return eventHandler->initEventStates();
}

bool HIX::updateEventStates(double time, const AttitudeValue& value) {
  clearMessages();
  return eventHandler->updateEventStates(time, value);
}

bool HIX::computeEventState(int index, double time, bool& state, double& value) {
  clearMessages();
  return eventHandler->computeEventState(index, time, state, value);
}

}  // namespace sims
