// The process-event list built at set-up.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWProcessEvents.h"

#include <cstddef>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"

namespace {

std::vector<int> events;
std::vector<int> states;

// The event states the label denotes: the state label itself, else the POR
// labels of the event definition it names (then any state value counts).
std::vector<const EHStateItem_t*> resolveStates(int* stateValue, bool* anyState) {
  *anyState = false;
  EHStateItem_t* item = EHGetEventState(CRResolveToEventLabel, nullptr, nullptr, nullptr, stateValue);
  if (item == nullptr) {
    const EHEventDef_t* definition = EHGetEventDefByLabel(CRResolveToEventLabel);
    if (definition == nullptr) return {};
    int ignored = 0;
    if (definition->activePORLabel[0] != '\0')
      item = EHGetEventState(definition->activePORLabel, nullptr, nullptr, nullptr, &ignored);
    if (definition->inactivePORLabel[0] != '\0')
      item = EHGetEventState(definition->inactivePORLabel, nullptr, nullptr, nullptr, &ignored);
    *anyState = true;
    if (item == nullptr) return {};
  }
  std::vector<const EHStateItem_t*> found{item};
  // States that share the definition's POR active label count as well.
  for (const EHStateItem_t* other = item->groupFirst; other != nullptr; other = other->groupNext)
    if (other != item) found.push_back(other);
  return found;
}

}  // namespace

void OWBuildProcessEvents() {
  OWClearProcessEvents();
  if (CRResolveToEventDefined == 0) return;
  int stateValue = 0;
  bool anyState = false;
  const std::vector<const EHStateItem_t*> found = resolveStates(&stateValue, &anyState);
  if (found.empty()) return;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* event = EHInputEventList[i];
    if (event->isTimed == 0 || (!anyState && event->state != stateValue)) continue;
    bool counts = false;
    for (const EHStateItem_t* item : found) counts = counts || item == event->stateItem;
    if (!counts) continue;
    if (event->hasCount == 0) {  // without counts the events cannot be named
      OWClearProcessEvents();
      return;
    }
    events.push_back(i);
    states.push_back(event->state);
  }
}

void OWClearProcessEvents() {
  events.clear();
  states.clear();
}

int OWGetNrOfProcessEvents() { return static_cast<int>(events.size()); }
int OWGetProcessEvent(int index) { return events[static_cast<std::size_t>(index)]; }
int OWGetProcessEventState(int index) { return states[static_cast<std::size_t>(index)]; }
