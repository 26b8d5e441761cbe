// Completion of the input event list: pointing-request events, canonical
// order, and the state items' index lists renumbered to follow it.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"

#include <algorithm>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"

namespace {

void numberByPosition(EHEventItem_t** list, int count) {
  for (int i = 0; i < count; ++i) list[i]->sequence = i;
}

void sortList(EHEventItem_t** list, int count) {
  std::sort(list, list + count, [](const EHEventItem_t* a, const EHEventItem_t* b) {
    return EHEventCompareFunction(&a, &b) < 0;
  });
}

// The only state item of the configured pointing event; null when there is
// none or more than one (or a multi-event, whose occurrences need a count).
struct EHStateItem_s* pointingEventItem() {
  const EHEventDef_t* definition = EHGetEventDefByLabel(CRPointingEventLabel);
  struct EHStateItem_s* found = nullptr;
  int count = 0;
  for (int i = 0; definition != nullptr && i < EHNrOfEventStates; ++i) {
    if (EHEventStateList[i]->eventDef != definition) continue;
    found = EHEventStateList[i];
    ++count;
  }
  return count == 1 && found->isMultiEvent == 0 ? found : nullptr;
}

// Drops every occurrence of the item from the input list, keeping the order.
void removeOccurrencesOf(struct EHStateItem_s* item) {
  const int oldCount = EHNrOfInputEvents;
  numberByPosition(EHInputEventList, oldCount);
  int kept = 0;
  for (int i = 0; i < oldCount; ++i) {
    EHEventItem_t* occurrence = EHInputEventList[i];
    if (occurrence->stateItem == item) {
      EHFreeEventItem(occurrence);
    } else {
      EHInputEventList[kept++] = occurrence;
    }
  }
  EHNrOfInputEvents = kept;
  EHFreeMemory(item->occurrence);
  item->occurrence = nullptr;
  item->nrOfOccurrences = 0;
  EHUpdateReferences(oldCount);
}

bool addPointingOccurrence(struct EHStateItem_s* item, int count, double date, int state) {
  EHEventItem_t* occurrence = EHAddInputEvent(item, 0);
  if (occurrence == nullptr) return false;
  occurrence->hasCount = 1;
  occurrence->count = count;
  occurrence->isTimed = 1;
  occurrence->time = date - EHEventRefDate;
  occurrence->state = state;
  return true;
}

void addPointingEvents() {
  if (EHNrOfPTREvents == 0 || CRPointingEventDefined == 0) return;
  struct EHStateItem_s* item = pointingEventItem();
  if (item == nullptr) return;
  if (CRComputePointingEvents != 0) removeOccurrencesOf(item);
  const bool momentary = item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY;
  for (int i = 0; i < EHNrOfPTREvents; ++i) {
    if (!momentary && EHPTREventDuration[i] == 0) continue;
    if (!addPointingOccurrence(item, EHPTREventCount[i], EHPTREventStartTime[i], EH_STATE_ACTIVE)) return;
    if (!momentary && !addPointingOccurrence(item, EHPTREventCount[i],
                                             EHPTREventStartTime[i] + EHPTREventDuration[i], EH_STATE_INACTIVE))
      return;
  }
}

// Renumbers one index list through the map; negative entries mark final positions.
void renumber(int* list, int count, const std::vector<int>& map, bool finalMarks) {
  for (int k = 0; k < count; ++k) {
    const int v = list[k];
    if (v < 0) {
      list[k] = finalMarks ? ~v : v;
    } else if (static_cast<size_t>(v) < map.size()) {
      list[k] = map[static_cast<size_t>(v)];
    }
  }
  // Occurrences inserted before others of the same event (related events) come
  // last in the list: positions in list order are positions in time order.
  std::sort(list, list + count);
}

}  // namespace

EHEventItem_t* EHAddInputEvent(struct EHStateItem_s* item, int subState) {
  EHEventItem_t* occurrence = EHNewRecord(EHInputEventList, EHNrOfInputEvents);
  if (occurrence == nullptr || item == nullptr) return occurrence;
  occurrence->stateItem = item;
  const int index = EHNrOfInputEvents - 1;
  if (item->isMultiEvent != 0) {
    if (subState < 0 || subState >= item->nrOfInstances) return occurrence;
    EHSubState_t& sub = item->subStates[subState];
    EHAddOccurrenceIndex(sub.inputEvents, sub.nrOfInputEvents, index);
  } else {
    EHAddOccurrenceIndex(item->occurrence, item->nrOfOccurrences, index);
  }
  return occurrence;
}

EHEventItem_t* EHAddOutputEvent() { return EHNewRecord(EHOutputEventList, EHNrOfOutputEvents); }

EHEventItem_t* EHCreateTimeEvent(struct EHStateItem_s* item, int state) {
  EHEventItem_t* occurrence = EHAddInputEvent(item, 0);
  if (occurrence == nullptr) return nullptr;
  occurrence->isTimed = 1;
  occurrence->state = state;
  return occurrence;
}

int EHEventCompareFunction(const void* first, const void* second) {
  const EHEventItem_t* a = *static_cast<EHEventItem_t* const*>(first);
  const EHEventItem_t* b = *static_cast<EHEventItem_t* const*>(second);
  if (a->isTimed != 0 && b->isTimed == 0) return 1;
  if (a->isTimed == 0 && b->isTimed != 0) return -1;
  if (a->isTimed != 0 && a->time != b->time) return a->time < b->time ? -1 : 1;
  return a->sequence < b->sequence ? -1 : 1;
}

void EHUpdateReferences(int oldCount) {
  std::vector<int> map(static_cast<size_t>(oldCount > 0 ? oldCount : 0), -1);
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const int sequence = EHInputEventList[i]->sequence;
    if (sequence >= 0 && sequence < oldCount) map[static_cast<size_t>(sequence)] = i;
  }
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    renumber(item->occurrence, item->nrOfOccurrences, map, true);
    for (int k = 0; item->subStates != nullptr && k < item->nrOfInstances; ++k)
      renumber(item->subStates[k].inputEvents, item->subStates[k].nrOfInputEvents, map, false);
  }
}

void EHCompleteSyntaxData() {
  addPointingEvents();
  EHResetPTREvents();
  numberByPosition(EHInputEventList, EHNrOfInputEvents);
  sortList(EHInputEventList, EHNrOfInputEvents);
  EHUpdateReferences(EHNrOfInputEvents);
}

void EHResortRecords() { EHCompleteSyntaxData(); }

void EHSortOutputEventList() {
  numberByPosition(EHOutputEventList, EHNrOfOutputEvents);
  sortList(EHOutputEventList, EHNrOfOutputEvents);
}

void EHSortOutputEvents() { EHSortOutputEventList(); }
