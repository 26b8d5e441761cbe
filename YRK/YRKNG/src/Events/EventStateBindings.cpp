#include "YRK/YRKNG/src/Events/EventStateBindings.h"

#include "YRK/YRKNG/src/Events/EventsHelper.h"

namespace yrkng {

bool EventStateBindings::bind(const std::string& label, EHEventState_t startState) {
  if (label.empty()) return false;
  EHEventState_t state = startState;
  EHStateItem_t* item = EventsHelper::getEventState(label, state);
  if (item == nullptr) return false;
  states[label] = item;
  stateValues[label] = state;
  return true;
}

bool EventStateBindings::insert(const std::string& label, double time, int count) const {
  if (!isBound(label)) return false;
  return EventsHelper::insertInputEventAtTime(states.at(label), stateValues.at(label), time, count);
}

bool EventStateBindings::insertInitOutput(const std::string& label) const {
  if (!isBound(label)) return false;
  const EHEventState_t state = stateValues.at(label);
  return EventsHelper::insertInitOuputEvent(states.at(label), state, state, 0);
}

std::vector<std::string> EventStateBindings::eventNames() const {
  std::vector<std::string> names;
  for (const auto& entry : states) names.push_back(entry.second->eventDef->label);
  return names;
}

void EventStateBindings::clear() {
  states.clear();
  stateValues.clear();
}

}  // namespace yrkng
