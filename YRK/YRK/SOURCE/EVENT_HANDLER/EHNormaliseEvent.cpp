// The rewriting of a counted reference onto the nearest occurrence of its
// state.
#include <cmath>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"

int EHNormaliseEvent(const char* stateLabel, int* count, double* delta) {
  int state = 0;
  const struct EHStateItem_s* item = EHReferencedItem(stateLabel, nullptr, &state);
  EHCandidateList candidates;
  if (item == nullptr || !EHOccurrencesOf(item, *count, &candidates) || candidates.empty()) return 0;
  const bool group = item->eventDef->hasSubEvents != 0 && item->eventDef->eventType != EH_EVENT_TYPE_PTB;
  auto at = [&](size_t k) { return EHInputEventList[candidates[k]]; };
  bool replaced = false;
  bool walked = false;
  if (!group) {
    const int position =
        EHExpectedPosition(candidates, item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY, *count, state);
    if (position >= 0 && EHCountMatches(at(position), *count, 0) && at(position)->state == state) {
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
    while (first < candidates.size() && !(EHCountMatches(at(first), *count, 0) && at(first)->state == state)) ++first;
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
