// The state items: one per event (per experiment item of a YRK event), their
// groups of sub-events, multi-events, the derived-event records and the
// output-event definitions; lookups, resets and freeing.
#include <cstring>
#include <initializer_list>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

int EHInputEventIndex = 0;
int EHHasStateChanged = 0;
int EHHasOutputEvents = 0;
EHEventDef_t** EHOutputEventDefList = nullptr;
int EHNrOfOutputEventDefs = 0;
EHDerivedEvent_t** EHDerivedEventList = nullptr;
int EHNrOfDerivedEvents = 0;
// Set when a derived event has an unusable input or target, or when the records form a cycle; one
// bad record marks the whole set.
int EHErrorInDerivedEvents = 0;

namespace {

// Asks about the event type as a whole, not about a single event, so all events of a type share
// the answer.
bool computed(int eventType) { return EHGetEventSource(eventType) == EH_SOURCE_COMPUTED; }

struct EHStateItem_s* newItem(EHEventDef_t* definition) {
  // The new record becomes the last entry of EHEventStateList; linkGroup depends on that.
  struct EHStateItem_s* item = EHNewRecord(EHEventStateList, EHNrOfEventStates);
  if (item == nullptr) return nullptr;
  item->eventDef = definition;
  item->currentState = definition->defaultState;
  return item;
}

// Makes one state item for each item of each experiment that the YRK event has, so one definition
// can own many entries with the same id. EHGetEventState tells them apart by experiment and item.
// False stops EHInitStateList.
bool createYRKItems(EHEventDef_t* definition) {
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    const DRExperiment_t* experiment = DRGetExperiment(e);
    if (experiment == nullptr) {
      EHReportInternalError(4002);
      return false;
    }
    const int n = EHGetYRKNrOfItems(definition->id, experiment->label);
    // An unknown YRK event is reported but returns true, so the definitions after it still get
    // their items.
    if (n == -1) {
      EH_DIRECT_ERROR("Event %s is not a recognised YRK event", definition->label);
      return true;
    }
    for (int k = 0; k < n; ++k) {
      struct EHStateItem_s* item = newItem(definition);
      if (item == nullptr) return false;
      YRKSafeStrCopy(item->experiment, sizeof item->experiment, experiment->label);
      if (computed(EH_EVENT_TYPE_YRK)) {
        item->countDefined = 1;
        item->computedState = item->currentState;
      }
      item->itemText = EHGetYRKItem(definition->id, experiment->label, k, item->item);
      if (item->itemText == nullptr) {
        EHReportInternalError(4004);
        return false;
      }
    }
  }
  return true;
}

// FIXED and GLOBAL items sharing an active POR label form a chain.
void linkGroup(struct EHStateItem_s* item) {
  item->groupFirst = item;
  struct EHStateItem_s* last = nullptr;
  // The last entry is the new item itself and is left out. For A, B and C created in that order
  // with one label, B gets groupFirst A and A's groupNext becomes B; then C gets groupFirst A and
  // B's groupNext becomes C. The chain therefore follows creation order.
  for (int i = 0; i < EHNrOfEventStates - 1; ++i) {
    struct EHStateItem_s* other = EHEventStateList[i];
    const int type = other->eventDef->eventType;
    if (type != EH_EVENT_TYPE_FIXED && type != EH_EVENT_TYPE_GLOBAL) continue;
    if (!YRKCompareLabels(other->eventDef->activePORLabel, item->eventDef->activePORLabel)) continue;
    if (last == nullptr) item->groupFirst = other;
    last = other;
  }
  if (last != nullptr) last->groupNext = item;
}

bool createMultiEvent(struct EHStateItem_s* item) {
  const EHEventDef_t* definition = item->eventDef;
  int n = 0;
  // For a multi-event the sub-event label holds the number of sub-states: "4" makes four. Text
  // that is not an integer, or a number below 1, is an internal error.
  if (!YRKCheckIfInt(definition->subEventLabel, &n) || n < 1) {
    EHReportInternalError(4003);
    return false;
  }
  item->isMultiEvent = 1;
  // The count is set before the allocation, so after a failed one it is positive while subStates
  // is null. That is why the loops over sub-states elsewhere test the pointer first.
  item->nrOfInstances = n;
  item->subStates = static_cast<EHSubState_t*>(EH_ALLOCATE(sizeof(EHSubState_t) * static_cast<size_t>(n)));
  if (item->subStates == nullptr) return false;
  // Zeroed sub-states start with a null inputEvents list and a count of 0, which appending and
  // freeing rely on.
  std::memset(static_cast<void*>(item->subStates), 0, sizeof(EHSubState_t) * static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    item->subStates[k].state = definition->defaultState;
    if (computed(EH_EVENT_TYPE_PTB)) {
      item->subStates[k].countDefined = 1;
      item->subStates[k].computedState = definition->defaultState;
    }
  }
  return true;
}

bool createItems(EHEventDef_t* definition) {
  if (definition == nullptr) {
    EHReportInternalError(4001);
    return false;
  }
  const int type = definition->eventType;
  if (type == EH_EVENT_TYPE_YRK) return createYRKItems(definition);
  // YRK events have already returned, so the upper test catches only types beyond the highest
  // known one.
  if (type > EH_EVENT_TYPE_YRK || type < 0) {
    EHReportInternalError(4005);
    return false;
  }
  struct EHStateItem_s* item = newItem(definition);
  if (item == nullptr) return false;
  // Must follow newItem, because linkGroup takes the last list entry to be this item. PTB events
  // never join a chain.
  if (type != EH_EVENT_TYPE_PTB) linkGroup(item);
  if (type == EH_EVENT_TYPE_PTB && definition->hasSubEvents != 0) return createMultiEvent(item);
  if ((type == EH_EVENT_TYPE_GLOBAL && computed(EH_EVENT_TYPE_GLOBAL)) ||
      (type == EH_EVENT_TYPE_PTB && computed(EH_EVENT_TYPE_PTB)))
    item->computedState = definition->defaultState;
  if (type == EH_EVENT_TYPE_PTB && computed(EH_EVENT_TYPE_PTB)) item->countDefined = 1;
  return true;
}

// A derived event's target gets its state computed from now on.
void markComputed(struct EHStateItem_s* target) {
  // The computed state starts equal to the present state, so a target has no difference between
  // the two before its first computation.
  if (target->isMultiEvent != 0) {
    for (int k = 0; k < target->nrOfInstances; ++k) {
      target->subStates[k].countDefined = 1;
      target->subStates[k].computedState = target->subStates[k].state;
    }
  } else {
    target->countDefined = 1;
    target->computedState = target->currentState;
  }
}

bool usable(const EHDerivedEvent_t* d) {
  if (d->targetItem == nullptr || d->firstItem == nullptr || d->secondItem == nullptr) return false;
  for (const struct EHStateItem_s* input : {d->firstItem, d->secondItem}) {
    if (input->isMultiEvent == 0) continue;
    // A multi-event input needs a multi-event target with no more sub-states than it has itself,
    // so that every target index exists in the input. A target of 3 can use an input of 5 but not
    // one of 2. An input that is no multi-event fits any target.
    if (d->targetItem->isMultiEvent == 0 || input->nrOfInstances < d->targetItem->nrOfInstances) return false;
  }
  return true;
}

// Moves every record whose target is an input of an earlier one before it.
// A cycle (reported by the configuration's cross-check) would move records
// round without end: it switches the derived events off instead.
void orderDerivedEvents() {
  // Position j is settled when no later record produces one of its inputs. With X from Y, Y from Z
  // and Z from W, the swaps at j = 0 give Y, X, Z and then Z, X, Y; at j = 1 they give Z, Y, X, so
  // each input is computed before it is used.
  const int n = EHNrOfDerivedEvents;
  for (int j = 0; j < n; ++j) {
    int moves = 0;
    for (int k = j + 1; k < n; ++k) {
      const EHDerivedEvent_t* current = EHDerivedEventList[j];
      const struct EHStateItem_s* target = EHDerivedEventList[k]->targetItem;
      if (target != current->firstItem && target != current->secondItem) continue;
      // Without a cycle each swap brings in a record further upstream, which can happen fewer than
      // n times for one j. With X from Y and Y from X the third swap exceeds n = 2 and ends the
      // loop.
      if (++moves > n) {
        EHErrorInDerivedEvents = 1;
        return;
      }
      EHDerivedEvent_t* moved = EHDerivedEventList[k];
      EHDerivedEventList[k] = EHDerivedEventList[j];
      EHDerivedEventList[j] = moved;
      // The record at j is a new one, so the scan starts again; the loop's increment makes the
      // next k equal to j + 1.
      k = j;
    }
  }
}

bool createDerivedEvents() {
  EHErrorInDerivedEvents = 0;
  for (int i = 0; i < CRGetNrOfDerivedEvents(); ++i) {
    const CRDerivedEvent_t* config = CRGetDerivedEvent(i);
    EHDerivedEvent_t* record = EHNewRecord(EHDerivedEventList, EHNrOfDerivedEvents);
    if (record == nullptr || config == nullptr) return false;
    record->targetItem = EventHandlerGetEventState(config->derivedEvent, "", "", &record->targetState);
    // The target is marked before the inputs are known, so even the target of an unusable record
    // counts as computed.
    if (record->targetItem != nullptr) markComputed(record->targetItem);
    record->firstItem = EventHandlerGetEventState(config->leftEvent, "", "", &record->firstState);
    record->secondItem = EventHandlerGetEventState(config->rightEvent, "", "", &record->secondState);
    // The loop goes on after an unusable record, so every configured derived event gets a record,
    // whose config is filled in only when it is usable.
    if (usable(record)) {
      record->config = config;
    } else {
      EHErrorInDerivedEvents = 1;
    }
  }
  // Ordering runs only when every record is usable, so it never compares null items.
  if (EHErrorInDerivedEvents == 0) orderDerivedEvents();
  return true;
}

bool createOutputDefinitions() {
  if (CRHasOutputEvents() == 0) return true;
  for (int i = 0; i < CRGetNrOfOutputEvents(); ++i) {
    EHEventDef_t* definition = EventHandlerGetEventLabel(CRGetOutputEvent(i));
    // A configured label without a definition is passed over silently. The list only points at
    // definitions, and EHCleanupStateList accordingly releases the array and not what it points
    // to.
    if (definition != nullptr && !EHAppend(EHOutputEventDefList, EHNrOfOutputEventDefs, definition)) return false;
  }
  return true;
}

void freeItem(struct EHStateItem_s* item) {
  // Inner lists go first, since their pointers live in the sub-states and in the item that are
  // released after them.
  EHFreeMemory(item->occurrence);
  for (int k = 0; item->subStates != nullptr && k < item->nrOfInstances; ++k)
    EHFreeMemory(item->subStates[k].inputEvents);
  EHFreeMemory(item->subStates);
  EHFreeMemory(item);
}

}  // namespace

// The list may move when it grows, so an EHCandidateList taken from it earlier must not be used
// after this call.
int EHAddOccurrenceIndex(int*& list, int& count, int index) { return EHAppend(list, count, index) ? 1 : 0; }

void EHInitStateList() {
  // Items for all definitions must exist before the derived events, which look their targets and
  // inputs up among them. The first failure ends the set-up, and the items made so far stay in the
  // list until EHFreeStateList.
  for (int i = 0; i < EHNrOfEventDefs; ++i)
    if (!createItems(EHEventDefTable[i]) || EHExecutionState == EH_STATE_ERROR) return;
  if (!createDerivedEvents() || !createOutputDefinitions()) return;
  EHHasStateChanged = 0;
  EHCheckOutputEvents();
}

struct EHStateItem_s* EHGetEventState(const char* label, const char* description, const char* experiment,
                                      const char* item, int* state) {
  const EHEventDef_t* definition = EHGetEventDefByState(label, description, state, nullptr);
  if (definition == nullptr) return nullptr;
  const bool yrk = definition->eventType == EH_EVENT_TYPE_YRK;
  // A YRK definition has one item per experiment item, so the label alone would be ambiguous and
  // the lookup gives up instead of returning the first.
  if (yrk && (experiment == nullptr || item == nullptr || experiment[0] == '\0' || item[0] == '\0')) return nullptr;
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* candidate = EHEventStateList[i];
    if (candidate->eventDef->id != definition->id) continue;
    if (yrk && (!YRKCompareLabels(candidate->experiment, experiment) || !YRKCompareLabels(candidate->item, item)))
      continue;
    return candidate;
  }
  return nullptr;
}

int EHGetHasStateChanged() { return EHHasStateChanged; }

void EHResetStateItems() {
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    const EHEventDef_t* definition = item->eventDef;
    const bool isComputed = computed(definition->eventType);
    const bool ptb = definition->eventType == EH_EVENT_TYPE_PTB;
    item->currentState = definition->defaultState;
    item->countDefined = 0;
    item->count = 0;
    item->stateChanged = 0;
    // Here the input occurrences are dropped as well, whereas EHResetStateList keeps them. What
    // describes the item itself, such as its experiment, group links and number of sub-states, is
    // left alone.
    EHFreeElements(item->occurrence, item->nrOfOccurrences);
    item->propertyValues = nullptr;
    item->nrOfPropertyValues = 0;
    if (isComputed) {
      item->computedState = item->currentState;
      if (ptb) item->countDefined = 1;
    }
    for (int k = 0; item->subStates != nullptr && k < item->nrOfInstances; ++k) {
      EHSubState_t& sub = item->subStates[k];
      sub.state = definition->defaultState;
      sub.countDefined = 0;
      sub.count = 0;
      sub.changed = 0;
      EHFreeElements(sub.inputEvents, sub.nrOfInputEvents);
      if (isComputed) {
        sub.computedState = sub.state;
        if (ptb) sub.countDefined = 1;
      }
    }
  }
}

void EHFreeStateList() {
  // Derived-event records keep pointers to these items until EHCleanupStateList releases them, so
  // they must not be followed after this.
  for (int i = 0; i < EHNrOfEventStates; ++i) freeItem(EHEventStateList[i]);
  EHFreeElements(EHEventStateList, EHNrOfEventStates);
}

void EHCleanupStateList() {
  EHFreeList(EHDerivedEventList, EHNrOfDerivedEvents);
  EHFreeElements(EHOutputEventDefList, EHNrOfOutputEventDefs);
}

void EHResetStateList() {
  // Clearing an earlier error first lets the checks below react only to errors raised during this
  // reset.
  EHExecutionState = EH_STATE_UNDEFINED;
  if (EHInitTimeType == 1) EHCurrentDateTime = EHEventRefDate + EHEventStartTime;
  // Returns states and counts to their defaults but keeps the occurrence lists, so the same input
  // can be applied again from the beginning.
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    const EHEventDef_t* definition = item->eventDef;
    const int type = definition->eventType;
    const bool globalComputed = type == EH_EVENT_TYPE_GLOBAL && computed(EH_EVENT_TYPE_GLOBAL);
    // The PTB source decides for YRK items too.
    const bool ptbComputed = (type == EH_EVENT_TYPE_PTB || type == EH_EVENT_TYPE_YRK) && computed(EH_EVENT_TYPE_PTB);
    item->countDefined = 0;
    item->count = 0;
    item->currentState = definition->defaultState;
    item->stateChanged = 0;
    item->propertyValues = nullptr;
    item->nrOfPropertyValues = 0;
    if (globalComputed || ptbComputed) item->computedState = definition->defaultState;
    // A computed PTB event has a defined count from the start; a YRK item only gets its computed
    // state back.
    if (ptbComputed && type == EH_EVENT_TYPE_PTB) item->countDefined = 1;
    for (int k = 0; item->subStates != nullptr && k < item->nrOfInstances; ++k) {
      EHSubState_t& sub = item->subStates[k];
      sub.countDefined = 0;
      sub.count = 0;
      sub.changed = 0;
      sub.state = definition->defaultState;
      if (globalComputed || ptbComputed) {
        sub.countDefined = 1;
        sub.computedState = definition->defaultState;
      }
    }
  }
  // The loop above cleared the defined counts that markComputed had set, so the targets are marked
  // again, before any state is computed.
  for (int i = 0; i < EHNrOfDerivedEvents; ++i)
    if (EHDerivedEventList[i]->targetItem != nullptr) markComputed(EHDerivedEventList[i]->targetItem);
  EHHasStateChanged = 0;
  EHProcessInitValues();
  // The initial values have to be in place before this first computation, which is skipped if
  // setting them raised an error.
  if (EHExecutionState != EH_STATE_ERROR) EHComputeEventStates(1);
  EHCheckOutputEvents();
  // Output occurrences of the previous run are released before the error test, so none of them
  // outlive a failed reset.
  EHFreeOutputEvents();
  if (EHExecutionState == EH_STATE_ERROR) return;
  EHInitOutputEvents();
  EHSetOutputEvents();
  // Initialised is reached only if no step set the error state; otherwise that state stays for the
  // caller to see.
  if (EHExecutionState != EH_STATE_ERROR) EHExecutionState = EH_STATE_INITIALISED;
}
