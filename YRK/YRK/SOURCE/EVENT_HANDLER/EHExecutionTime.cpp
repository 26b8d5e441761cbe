// The absolute time a counted event reference names, in a file of its own: the
// readers' tests replace it with a double.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"

int EHGetExecutionTime(IREventEntry_t* eventEntry, double* absoluteTime) {
  if (eventEntry->kind != IR_COUNTED_EVENT || eventEntry->hasExecutionTime != 0 || EHNrOfEventDefs == 0) return 0;
  int state = 0;
  const struct EHStateItem_s* item = EHReferencedItem(eventEntry->eventLabel, eventEntry, &state);
  EHCandidateList candidates;
  if (item == nullptr || !EHOccurrencesOf(item, eventEntry->countFrom, &candidates) || candidates.empty()) return 0;
  const bool group = item->eventDef->hasSubEvents != 0 && item->eventDef->eventType != EH_EVENT_TYPE_PTB;
  int found = -1;
  if (!group) {
    const int position = EHExpectedPosition(candidates, item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY,
                                            eventEntry->countFrom, state);
    const EHEventItem_t* expected = position >= 0 ? EHInputEventList[candidates[position]] : nullptr;
    if (expected != nullptr && EHCountMatches(expected, eventEntry->countFrom, 0) && expected->state == state)
      found = candidates[position];
  }
  for (size_t k = 0; found < 0 && k < candidates.size(); ++k) {
    const EHEventItem_t* occurrence = EHInputEventList[candidates[k]];
    if (EHCountMatches(occurrence, eventEntry->countFrom, eventEntry->countTo) && occurrence->state == state)
      found = candidates[k];
  }
  if (found < 0) return 0;
  *absoluteTime = EHOccurrenceDate(found) + (eventEntry->hasDelta != 0 ? eventEntry->deltaTime : 0);
  return 1;
}
