#include "YRK/YRKNG/src/Events/MomentaryEvents.h"

#include "YRK/YRKNG/src/Events/EventsHelper.h"

namespace yrkng {

bool MomentaryEvents::registerEvent(const std::string& name) { return registerActiveInputEvent(name); }

bool MomentaryEvents::registerActiveInputEvent(const std::string& name) {
  return active.bind(EventsHelper::getActiveLabelYRK(name), EH_STATE_ACTIVE);
}

bool MomentaryEvents::isEventRegistered(const std::string& name) const { return isActiveEventRegistered(name); }

bool MomentaryEvents::isActiveEventRegistered(const std::string& name) const {
  return active.isBound(EventsHelper::getActiveLabelYRK(name));
}

bool MomentaryEvents::insertInputEvent(const std::string& name, double time) {
  return isActiveEventRegistered(name) && insertActiveInputEvent(name, time);
}

bool MomentaryEvents::insertActiveInputEvent(const std::string& name, double time) {
  return active.insert(EventsHelper::getActiveLabelYRK(name), time, 0);
}

void MomentaryEvents::removeInputEvents(const std::string& name) {
  if (isActiveEventRegistered(name)) EventsHelper::removeEvents(active.states.at(EventsHelper::getActiveLabelYRK(name)));
}

void MomentaryEvents::removeAllInputEvents() {
  for (const std::string& name : active.eventNames()) removeInputEvents(name);
}

void MomentaryEvents::clearAllInputEvents() {
  removeAllInputEvents();
  active.clear();
}

bool MomentaryEvents::insertInitOutputEvent(const std::string& name) {
  return isActiveEventRegistered(name) && insertActiveInitOutputEvent(name);
}

bool MomentaryEvents::insertActiveInitOutputEvent(const std::string& name) {
  return active.insertInitOutput(EventsHelper::getActiveLabelYRK(name));
}

void MomentaryEvents::resortInputEvents() { EventsHelper::sortInputEvents(); }
void MomentaryEvents::resortOutputEvents() { EventsHelper::sortOutputEvents(); }

}  // namespace yrkng
