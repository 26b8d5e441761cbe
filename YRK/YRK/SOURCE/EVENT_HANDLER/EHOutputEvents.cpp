// Output events: the events selected for output get an occurrence for their
// initial state and for every change during the run.
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

bool selected(const EHEventDef_t* definition) {
  if (CRHasOutputEvents() == 0) return EHGetEventTarget(definition->eventType) == 1;
  for (int i = 0; i < EHNrOfOutputEventDefs; ++i)
    if (EHOutputEventDefList[i] == definition) return true;
  return false;
}

bool momentary(const struct EHStateItem_s* item) { return item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY; }

EHEventItem_t* newOutput(struct EHStateItem_s* item, int timed, int state) {
  EHEventItem_t* occurrence = EHAddOutputEvent();
  if (occurrence == nullptr) return nullptr;
  occurrence->stateItem = item;
  occurrence->isTimed = timed;
  occurrence->time = timed != 0 ? EHCurrentDateTime - EHOutputRefDate : 0;
  occurrence->state = state;
  return occurrence;
}

// The sub-state k (from 0) of a multi-event counts as (k + 1) x the multi-event count.
int multiCount(const struct EHStateItem_s* item, int k) { return (k + 1) * item->eventDef->subEventOffset; }

bool initialWanted(int state, int defaultState, int changed) {
  return EHInitValues == 2 || (EHInitValues == 1 && state != defaultState && changed == 0);
}

// Copies of the item's current property values; false when memory ran out.
bool copyProperties(EHEventItem_t* occurrence, const struct EHStateItem_s* item) {
  for (int i = 0; i < item->nrOfPropertyValues; ++i) {
    const EHPropertyValue_t* source = item->propertyValues[i];
    EHPropertyValue_t* copy = EHCreatePropertyValue();
    if (copy == nullptr) return false;
    if (!EHAppend(occurrence->propertyValues, occurrence->nrOfPropertyValues, copy)) {
      EHFreePropertyValue(copy);
      return false;
    }
    YRKSafeStrCopy(copy->label, sizeof copy->label, source->label);
    copy->isReal = source->isReal;
    copy->realValue = source->realValue;
    const char* text = source->isReal == 0 && source->textValue != nullptr ? source->textValue : "";
    if (EHCopyPropertyText(&copy->textValue, text) == 0) return false;
  }
  return true;
}

}  // namespace

void EHCheckOutputEvents() {
  EHHasOutputEvents = 0;
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    item->isOutputEvent = selected(item->eventDef) ? 1 : 0;
    if (item->isOutputEvent != 0) EHHasOutputEvents = 1;
  }
}

void EHInitOutputEvents() {
  EHOutputRefDate = EHCurrentDateTime;
  EHOutputStartTime = 0;
  if (EHHasOutputEvents == 0) return;
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    if (item->isOutputEvent == 0 || momentary(item)) continue;
    const int defaultState = item->eventDef->defaultState;
    if (item->isMultiEvent == 0) {
      if (item->eventDef->hasSubEvents == 0 && initialWanted(item->currentState, defaultState, item->stateChanged) &&
          newOutput(item, 0, item->currentState) == nullptr)
        return;
      continue;
    }
    for (int k = 0; k < item->nrOfInstances; ++k) {
      const EHSubState_t& sub = item->subStates[k];
      if (!initialWanted(sub.state, defaultState, sub.changed)) continue;
      EHEventItem_t* occurrence = newOutput(item, 0, sub.state);
      if (occurrence == nullptr) return;
      occurrence->hasCount = 1;
      occurrence->count = multiCount(item, k);
    }
  }
}

void EHSetOutputEvents() {
  if (EHHasOutputEvents == 0 || EHHasStateChanged == 0) return;
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    if (item->isOutputEvent == 0) continue;
    if (item->isMultiEvent == 0) {
      if (item->eventDef->hasSubEvents != 0 || item->stateChanged == 0) continue;
      if (momentary(item) && item->currentState == EH_STATE_INACTIVE) continue;
      EHEventItem_t* occurrence = newOutput(item, 1, item->currentState);
      if (occurrence == nullptr || !copyProperties(occurrence, item)) return;
      occurrence->hasCount = item->countDefined;
      occurrence->count = item->countDefined != 0 ? item->count : 0;
      continue;
    }
    for (int k = 0; k < item->nrOfInstances; ++k) {
      const EHSubState_t& sub = item->subStates[k];
      if (sub.changed == 0 || (momentary(item) && sub.state == EH_STATE_INACTIVE)) continue;
      EHEventItem_t* occurrence = newOutput(item, 1, sub.state);
      if (occurrence == nullptr || !copyProperties(occurrence, item)) return;
      occurrence->hasCount = 1;
      occurrence->count = multiCount(item, k) + (sub.countDefined != 0 ? sub.count : 0);
    }
  }
}

void EHFreeOutputEvents() {
  for (int i = 0; i < EHNrOfOutputEvents; ++i) EHFreeEventItem(EHOutputEventList[i]);
  EHFreeElements(EHOutputEventList, EHNrOfOutputEvents);
}
