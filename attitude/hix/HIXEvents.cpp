#include "attitude/hix/HIX.h"

#include "attitude/config/MessageHandler.h"

// Geometric events. The module has no event handler yet: configuring or
// querying events is refused with an error that says so, and the module has
// no configured events. Dropping the events (an empty definitions text)
// succeeds, as there are none.
namespace sims {

namespace {
const char kInvalidConfiguration[] = "Impossible to initialise the module with invalid configuration";
}  // namespace

bool HIX::refuseEvents(const char* operation) {
  messageHandler->reportError(std::string("Geometric events are not available in this build: no event handler for ") +
                                  operation,
                              0.0);
  return false;
}

bool HIX::initialiseEvents(const char* text) {
  if (!configurationReady(kInvalidConfiguration)) return false;
  if (text == nullptr || text[0] == '\0') return true;
  return refuseEvents("the event definitions");
}

bool HIX::getEventIndex(const std::string&, int&) {
  clearMessages();
  return refuseEvents("an event index");
}

void HIX::registerEventIndex(int) {
  clearMessages();
  refuseEvents("registering an event");
}

std::string HIX::getEventName(int) {
  clearMessages();
  return std::string();
}

int HIX::getEventSeverity(int) {
  clearMessages();
  return -1;
}

int HIX::getNrOfConfiguredEvents() { return 0; }

bool HIX::getEventNeedsAttitude(int) {
  clearMessages();
  return refuseEvents("an event's attitude need");
}

bool HIX::getEventIsParametric(int) {
  clearMessages();
  return refuseEvents("an event's parameter profile");
}

void HIX::setParameterProfile(int, bool) {
  clearMessages();
  refuseEvents("an event's parameter profile");
}

void HIX::resetParameterProfile(int) {
  clearMessages();
  refuseEvents("an event's parameter profile");
}

void HIX::setParameterTimeStep(int, double) {
  clearMessages();
  refuseEvents("an event's parameter time step");
}

void HIX::resetParameterTimeStep(int) {
  clearMessages();
  refuseEvents("an event's parameter time step");
}

void HIX::setEventMinValue(int, double) {
  clearMessages();
  refuseEvents("an event's minimum value");
}

void HIX::resetEventMinValue(int) {
  clearMessages();
  refuseEvents("an event's minimum value");
}

void HIX::setEventMaxValue(int, double) {
  clearMessages();
  refuseEvents("an event's maximum value");
}

void HIX::resetEventMaxValue(int) {
  clearMessages();
  refuseEvents("an event's maximum value");
}

void HIX::setSurfaceDefinition(int, const SurfaceDefinition&) {
  clearMessages();
  refuseEvents("an event's surface");
}

void HIX::resetSurfaceDefinition(int) {
  clearMessages();
  refuseEvents("an event's surface");
}

bool HIX::initEventStates() {
  clearMessages();
  return true;
}

bool HIX::updateEventStates(double, const AttitudeValue&) {
  clearMessages();
  return true;
}

bool HIX::computeEventState(int, double, bool&, double&) {
  clearMessages();
  return refuseEvents("an event state");
}

}  // namespace sims
