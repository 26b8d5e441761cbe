// Single counted occurrences: the absolute time an event reference names, and
// the rewriting of a reference onto the nearest occurrence of its state.
#include <cmath>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"

namespace {

// The occurrences a reference is searched among: the item's (a multi-event's
// sub-state named by the count), or the group's for a parent of sub-events.
// False when a multi-event number lies outside the sub-states.
bool occurrencesOf(const struct EHStateItem_s* item, int count, EHCandidateList* candidates) {
  const EHEventDef_t* definition = item->eventDef;
  if (item->isMultiEvent != 0) {
    const int m = count / definition->subEventOffset;
    if (m < 1 || m > item->nrOfInstances) return false;
    *candidates = EHCandidates(item, false, m - 1);
    return true;
  }
  const bool group = definition->hasSubEvents != 0 && definition->eventType != EH_EVENT_TYPE_PTB;
  *candidates = EHCandidates(item, group, 0);
  return true;
}

bool countMatches(const EHEventItem_t* occurrence, int from, int to) {
  if (occurrence->hasCount == 0) return false;
  return to > 0 ? occurrence->count >= from && occurrence->count <= to : occurrence->count == from;
}

struct EHStateItem_s* referencedItem(const char* label, const IREventEntry_t* entry, int* state) {
  const bool qualified = entry != nullptr && entry->hasExpItem != 0;
  return EHGetEventState(label, nullptr, qualified ? entry->experiment : "", qualified ? entry->item : "", state);
}

}  // namespace

int EHGetExecutionTime(IREventEntry_t* eventEntry, double* absoluteTime) {
  if (eventEntry->kind != IR_COUNTED_EVENT || eventEntry->hasExecutionTime != 0 || EHNrOfEventDefs == 0) return 0;
  int state = 0;
  const struct EHStateItem_s* item = referencedItem(eventEntry->eventLabel, eventEntry, &state);
  EHCandidateList candidates;
  if (item == nullptr || !occurrencesOf(item, eventEntry->countFrom, &candidates) || candidates.empty()) return 0;
  const bool group = item->eventDef->hasSubEvents != 0 && item->eventDef->eventType != EH_EVENT_TYPE_PTB;
  int found = -1;
  if (!group) {
    const int position = EHExpectedPosition(candidates, item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY,
                                            eventEntry->countFrom, state);
    const EHEventItem_t* expected = position >= 0 ? EHInputEventList[candidates[position]] : nullptr;
    if (expected != nullptr && countMatches(expected, eventEntry->countFrom, 0) && expected->state == state)
      found = candidates[position];
  }
  for (size_t k = 0; found < 0 && k < candidates.size(); ++k) {
    const EHEventItem_t* occurrence = EHInputEventList[candidates[k]];
    if (countMatches(occurrence, eventEntry->countFrom, eventEntry->countTo) && occurrence->state == state)
      found = candidates[k];
  }
  if (found < 0) return 0;
  *absoluteTime = EHOccurrenceDate(found) + (eventEntry->hasDelta != 0 ? eventEntry->deltaTime : 0);
  return 1;
}

int EHNormaliseEvent(const char* stateLabel, int* count, double* delta) {
  int state = 0;
  const struct EHStateItem_s* item = referencedItem(stateLabel, nullptr, &state);
  EHCandidateList candidates;
  if (item == nullptr || !occurrencesOf(item, *count, &candidates) || candidates.empty()) return 0;
  const bool group = item->eventDef->hasSubEvents != 0 && item->eventDef->eventType != EH_EVENT_TYPE_PTB;
  auto at = [&](size_t k) { return EHInputEventList[candidates[k]]; };
  bool replaced = false;
  bool walked = false;
  if (!group) {
    const int position =
        EHExpectedPosition(candidates, item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY, *count, state);
    if (position >= 0 && countMatches(at(position), *count, 0) && at(position)->state == state) {
      const double target = at(position)->time + *delta;
      // A walk from the expected position while occurrences have counts: one of
      // the same state strictly nearer to the target takes over; the first that
      // is not nearer stops the walk.
      auto walk = [&](int from, int step, bool* stoppedAtSameState) {
        *stoppedAtSameState = false;
        for (int k = from; k >= 0 && k < static_cast<int>(candidates.size()) && at(k)->hasCount != 0; k += step) {
          if (at(k)->state != state) continue;
          if (std::fabs(target - at(k)->time) < std::fabs(*delta)) {
            *count = at(k)->count;
            *delta = target - at(k)->time;
            replaced = true;
            continue;
          }
          *stoppedAtSameState = true;
          return;
        }
      };
      bool backStopped = false;
      bool forwardStopped = false;
      const bool before = replaced;
      walk(position - 1, -1, &backStopped);
      const bool backReplaced = replaced != before;
      walk(position + 1, 1, &forwardStopped);
      walked = (backStopped || backReplaced || position == 0) &&
               (forwardStopped || position == static_cast<int>(candidates.size()) - 1);
    }
  }
  if (!walked) {
    // The full scan: the target from the first occurrence of the current count
    // and state, then every nearer counted occurrence of that state.
    size_t first = 0;
    while (first < candidates.size() && !(countMatches(at(first), *count, 0) && at(first)->state == state)) ++first;
    if (first == candidates.size()) return replaced ? 1 : 0;
    const double target = at(first)->time + *delta;
    for (size_t k = 0; k < candidates.size(); ++k) {
      const EHEventItem_t* occurrence = at(k);
      if (occurrence->hasCount == 0 || occurrence->count == *count || occurrence->state != state) continue;
      if (std::fabs(target - occurrence->time) < std::fabs(*delta)) {
        *count = occurrence->count;
        *delta = target - occurrence->time;
        replaced = true;
      }
    }
  }
  return replaced ? 1 : 0;
}
