/*
 * Binds an active and an inactive label for each event name and inserts occurrences through these
 * bindings, numbered by a count kept per name. Registration comes first, because an insert is
 * refused when its label is not bound or the name has no count. A period is written as its start,
 * then its end, and the count moves on after the end went in. Removing an event's occurrences
 * keeps its bindings, while clearing drops bindings and counts too.
 */
#include "YRK/YRKNG/src/Events/ContinousEvents.h"

#include "YRK/YRKNG/src/Events/EventsHelper.h"

namespace yrkng {

bool ContinousEvents::registerEvent(const std::string& name) {
  // The count is set only after both labels are bound. If the second one fails, the first stays
  // bound, but a new name has no count and so does not pass as registered.
  if (!registerActiveInputEvent(name) || !registerInactiveInputEvent(name)) return false;
  eventCounts[name] = 1;
  return true;
}

bool ContinousEvents::registerActiveInputEvent(const std::string& name) {
  return active.bind(EventsHelper::getActiveLabelYRK(name), EH_STATE_ACTIVE);
}

bool ContinousEvents::registerInactiveInputEvent(const std::string& name) {
  return inactive.bind(EventsHelper::getInactiveLabelYRK(name), EH_STATE_INACTIVE);
}

bool ContinousEvents::isEventRegistered(const std::string& name) const {
  return isActiveEventRegistered(name) && isInactiveEventRegistered(name) && isEventCountRegistered(name);
}

bool ContinousEvents::isActiveEventRegistered(const std::string& name) const {
  return active.isBound(EventsHelper::getActiveLabelYRK(name));
}

bool ContinousEvents::isInactiveEventRegistered(const std::string& name) const {
  return inactive.isBound(EventsHelper::getInactiveLabelYRK(name));
}

bool ContinousEvents::isEventCountRegistered(const std::string& name) const { return eventCounts.count(name) != 0; }

bool ContinousEvents::insertInputEvent(const std::string& name, double start, double end) {
  if (!isEventRegistered(name)) return false;
  // A start before the current date is refused alone: the period still gets its end.
  insertActiveInputEvent(name, start);
  if (!insertInactiveInputEvent(name, end)) return false;
  // With the count at 1, start and end both carry 1 and the next period gets 2. If the end is
  // refused, the next period uses 1 again.
  ++eventCounts[name];
  return true;
}

bool ContinousEvents::insertCounted(const EventStateBindings& bindings, const std::string& label,
                                    const std::string& name, double time) {
  // The count is checked here as well as the label, so the `at` below cannot throw for an unknown
  // name.
  if (!bindings.isBound(label) || !isEventCountRegistered(name)) return false;
  return bindings.insert(label, time, eventCounts.at(name));
}

bool ContinousEvents::insertActiveInputEvent(const std::string& name, double time) {
  return insertCounted(active, EventsHelper::getActiveLabelYRK(name), name, time);
}

bool ContinousEvents::insertInactiveInputEvent(const std::string& name, double time) {
  return insertCounted(inactive, EventsHelper::getInactiveLabelYRK(name), name, time);
}

void ContinousEvents::removeInputEvents(const std::string& name) {
  const bool activeBound = isActiveEventRegistered(name);
  const bool inactiveBound = isInactiveEventRegistered(name);
  if (activeBound) EventsHelper::removeEvents(active.states.at(EventsHelper::getActiveLabelYRK(name)));
  if (inactiveBound) EventsHelper::removeEvents(inactive.states.at(EventsHelper::getInactiveLabelYRK(name)));
  // An event with just one side bound still loses its occurrences above, but its count is left as
  // it was.
  if (activeBound && inactiveBound && isEventCountRegistered(name)) eventCounts[name] = 1;
}

void ContinousEvents::resetEventCount(const std::string& name) {
  if (isEventRegistered(name)) eventCounts[name] = 1;
}

void ContinousEvents::removeAllInputEvents() {
  for (const std::string& name : active.eventNames()) removeInputEvents(name);
}

void ContinousEvents::clearAllInputEvents() {
  // The occurrences must go first: removal finds the event states through the bindings that the
  // next lines clear.
  removeAllInputEvents();
  active.clear();
  inactive.clear();
  eventCounts.clear();
}

bool ContinousEvents::insertInitOutputEvent(const std::string& name) {
  return isEventRegistered(name) && insertActiveInitOutputEvent(name);
}

bool ContinousEvents::insertActiveInitOutputEvent(const std::string& name) {
  return active.insertInitOutput(EventsHelper::getActiveLabelYRK(name));
}

bool ContinousEvents::insertInactiveInitOutputEvent(const std::string& name) {
  const std::string label = EventsHelper::getInactiveLabelYRK(name);
  if (!inactive.isBound(label)) return false;
  inactive.insertInitOutput(label);
  return true;
}

void ContinousEvents::resortInputEvents() { EventsHelper::sortInputEvents(); }
void ContinousEvents::resortOutputEvents() { EventsHelper::sortOutputEvents(); }

}  // namespace yrkng
