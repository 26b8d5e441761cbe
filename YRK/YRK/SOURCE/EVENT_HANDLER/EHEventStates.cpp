// Event states per step: initial values, the input occurrences that become
// due, computed events and derived events, with the plugin triggers of a
// change and a parent's state as the OR of its sub-events.
#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLevelTimes.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Real property values that differ by less are equal.
const double kRealTolerance = 1e-6;

bool derivedComputed() { return CRComputeDerivedEvents != 0 && EHErrorInDerivedEvents == 0; }

bool isDerivedTarget(const struct EHStateItem_s* item) {
  for (int i = 0; i < EHNrOfDerivedEvents; ++i)
    if (EHDerivedEventList[i]->targetItem == item) return true;
  return false;
}

// A PTB event that a derived event computes takes no input occurrences.
bool derivedPTB(const struct EHStateItem_s* item) {
  return item->eventDef->eventType == EH_EVENT_TYPE_PTB && derivedComputed() && isDerivedTarget(item);
}

bool momentary(const struct EHStateItem_s* item) { return item->eventDef->stateType == EH_STATE_TYPE_MOMENTARY; }

double absoluteTime(const EHEventItem_t* occurrence) { return EHEventRefDate + occurrence->time; }

// The occurrence lies in the current second: not before the current time
// rounded to whole seconds minus half a second.
bool inCurrentStep(const EHEventItem_t* occurrence) {
  return absoluteTime(occurrence) >= std::round(EHCurrentDateTime) - 0.5;
}

void fire(int (*hook)(unsigned, void*), unsigned id, void* record) {
  if (hook != nullptr && id != 0) hook(id, record);
}

void fireTriggers(struct EHStateItem_s* item, int state) {
  const EHEventDef_t* d = item->eventDef;
  const bool on = state == EH_STATE_ACTIVE;
  fire(YRKNG_DeactivationPtr, on ? item->deactivationTriggerId : item->activationTriggerId, nullptr);
  fire(YRKNG_DeactivationPtr, on ? d->deactivationTriggerId : d->activationTriggerId, nullptr);
  fire(YRKNG_PluginAPI, on ? item->activationTriggerId : item->deactivationTriggerId, item);
  fire(YRKNG_PluginAPI, on ? d->activationTriggerId : d->deactivationTriggerId, item);
}

// The parent of a sub-event: the last item of its chain that has sub-events;
// its state is the OR of the other items of the chain. False after internal
// error 4009 when there is none.
bool updateParent(struct EHStateItem_s* item, int mode) {
  struct EHStateItem_s* parent = nullptr;
  bool anyActive = false;
  for (struct EHStateItem_s* member = item->groupFirst; member != nullptr; member = member->groupNext) {
    if (member->eventDef->hasSubEvents != 0) {
      parent = member;
    } else if (member->currentState == EH_STATE_ACTIVE) {
      anyActive = true;
    }
  }
  if (parent == nullptr) {
    EHReportInternalError(4009);
    return false;
  }
  parent->currentState = anyActive ? EH_STATE_ACTIVE : EH_STATE_INACTIVE;
  if (mode == EH_CHANGE_SET) parent->stateChanged = 1;
  if (mode == EH_CHANGE_CLEAR) parent->stateChanged = 0;
  return true;
}

// A computed count follows the activations; a deactivation counts only the first time.
void countChange(int& count, int state) {
  if (state == EH_STATE_ACTIVE || count == 0) ++count;
}

// A multi-event's sub-state takes a computed value.
void applyComputedSubState(const struct EHStateItem_s* item, EHSubState_t& sub, int value, bool initial) {
  sub.state = value;
  if (!initial) {
    sub.changed = 1;
    EHHasStateChanged = 1;
  }
  if (sub.changed == 0 || sub.countDefined == 0) return;
  countChange(sub.count, value);
  if (sub.count >= item->eventDef->subEventOffset) {
    EH_DIRECT_WARNING("Event count overflow for event %s", item->eventDef->label);
    sub.changed = 0;
  }
}

void applyComputedState(struct EHStateItem_s* item, int value, bool initial) {
  EHSetEventState(item, value, initial ? EH_CHANGE_KEEP : EH_CHANGE_SET);
  if (item->stateChanged != 0 && item->countDefined != 0) countChange(item->count, value);
}

// "Input event set to same state": an occurrence repeating the current state
// of a continuous event with the same identifying properties is ignored.
bool repeatsState(const EHEventItem_t* occurrence, const struct EHStateItem_s* item, int current) {
  if (occurrence->state != current || momentary(item) || EHPropertyIndexesMatch(occurrence, item) == 0) return false;
  EH_DIRECT_WARNING("Input event set to same state %s", EHGetStateLabelText(item->eventDef, occurrence->state));
  EH_DIRECT_INFO("At event time %s",
                 EHDateText(inCurrentStep(occurrence) ? EHCurrentDateTime : absoluteTime(occurrence)).c_str());
  return true;
}

void takeProperties(struct EHStateItem_s* item, const EHEventItem_t* occurrence) {
  item->nrOfPropertyValues = occurrence->nrOfPropertyValues;
  item->propertyValues = occurrence->propertyValues;
}

void applySingle(struct EHStateItem_s* item, const EHEventItem_t* occurrence, bool initial) {
  if (repeatsState(occurrence, item, item->currentState)) return;
  item->countDefined = occurrence->hasCount != 0 ? 1 : 0;
  item->count = occurrence->hasCount != 0 ? occurrence->count : 0;
  const bool now = !initial || inCurrentStep(occurrence);
  if (momentary(item)) {
    if (!now) return;
    takeProperties(item, occurrence);
    EHSetEventState(item, occurrence->state, EH_CHANGE_SET);
    return;
  }
  takeProperties(item, occurrence);
  const int mode = !now ? EH_CHANGE_KEEP : item->stateChanged == 0 ? EH_CHANGE_SET : EH_CHANGE_CLEAR;
  EHSetEventState(item, occurrence->state, mode);
}

// False after an internal error.
bool applyMulti(struct EHStateItem_s* item, const EHEventItem_t* occurrence, bool initial) {
  if (occurrence->hasCount == 0) {
    EHReportInternalError(4010);
    return false;
  }
  const int offset = item->eventDef->subEventOffset;
  const int m = occurrence->count / offset;
  if (m < 1 || m > item->nrOfInstances) {
    EHReportInternalError(4011);
    return false;
  }
  EHSubState_t& sub = item->subStates[m - 1];
  if (repeatsState(occurrence, item, sub.state)) return true;
  sub.count = occurrence->count % offset;
  sub.countDefined = sub.count != 0 ? 1 : 0;
  const bool now = !initial || inCurrentStep(occurrence);
  if (momentary(item)) {
    if (!now) return true;
    sub.state = occurrence->state;
    sub.changed = 1;
    EHHasStateChanged = 1;
    return true;
  }
  sub.state = occurrence->state;
  if (now) {
    sub.changed = sub.changed == 0 ? 1 : 0;
    if (sub.changed != 0) EHHasStateChanged = 1;
  }
  return true;
}

// First phase: the input occurrences due by the current date. False after an
// internal error.
bool applyDueOccurrences(bool initial) {
  for (; EHInputEventIndex < EHNrOfInputEvents; ++EHInputEventIndex) {
    const EHEventItem_t* occurrence = EHInputEventList[EHInputEventIndex];
    if (occurrence->isTimed == 0) {
      EHReportInternalError(4008);
      return false;
    }
    if (absoluteTime(occurrence) > EHCurrentDateTime + EH_DUE_TOLERANCE) break;
    struct EHStateItem_s* item = occurrence->stateItem;
    if (derivedPTB(item)) continue;
    if (item->isMultiEvent == 0) {
      applySingle(item, occurrence, initial);
    } else if (!applyMulti(item, occurrence, initial)) {
      return false;
    }
  }
  return true;
}

EHComputeFunction_t computeFunctionOf(const struct EHStateItem_s* item) {
  if (derivedPTB(item)) return nullptr;
  const int type = item->eventDef->eventType;
  if (EHGetEventSource(type) != EH_SOURCE_COMPUTED) return nullptr;
  if (type == EH_EVENT_TYPE_GLOBAL) return EHGetComputeGlobalEvent();
  if (type == EH_EVENT_TYPE_PTB) return EHGetComputePTBEvent();
  if (type == EH_EVENT_TYPE_YRK) return EHGetComputeYRKEvent();
  return nullptr;
}

// Second phase: events computed every step. False when a function failed.
bool applyComputedEvents(bool initial) {
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    const EHEventDef_t* d = item->eventDef;
    if (d->hasSubEvents != 0 && d->eventType != EH_EVENT_TYPE_PTB) continue;
    const EHComputeFunction_t function = computeFunctionOf(item);
    if (function == nullptr) continue;
    if (function(item) == 0) return false;
    if (item->isMultiEvent == 0) {
      if (item->computedState != item->currentState) applyComputedState(item, item->computedState, initial);
      continue;
    }
    for (int k = 0; k < item->nrOfInstances; ++k) {
      EHSubState_t& sub = item->subStates[k];
      if (sub.computedState != sub.state) applyComputedSubState(item, sub, sub.computedState, initial);
    }
  }
  return true;
}

int combine(const EHDerivedEvent_t* d, int first, int second) {
  const bool a = first == d->firstState;
  const bool b = second == d->secondState;
  bool c = false;
  if (d->config->expression == CR_EXPRESSION_AND) c = a && b;
  if (d->config->expression == CR_EXPRESSION_OR) c = a || b;
  if (d->config->relationGiven != 0 && d->config->relation == CR_RELATION_NOT) c = !c;
  const bool value = d->targetState == EH_STATE_ACTIVE ? c : !c;
  return value ? EH_STATE_ACTIVE : EH_STATE_INACTIVE;
}

int inputState(const struct EHStateItem_s* input, int k) {
  return input->isMultiEvent != 0 ? input->subStates[k].state : input->currentState;
}

// Third phase: the configured derived events, in dependency order.
void applyDerivedEvents(bool initial) {
  if (EHNrOfDerivedEvents == 0 || !derivedComputed()) return;
  for (int i = 0; i < EHNrOfDerivedEvents; ++i) {
    const EHDerivedEvent_t* d = EHDerivedEventList[i];
    struct EHStateItem_s* target = d->targetItem;
    if (target->isMultiEvent == 0) {
      const int value = combine(d, d->firstItem->currentState, d->secondItem->currentState);
      target->computedState = value;
      if (value != target->currentState) applyComputedState(target, value, initial);
      continue;
    }
    const bool range = d->config->idRangeGiven != 0;
    const int from = range ? d->config->firstID : 1;
    const int to = range ? d->config->lastID : target->nrOfInstances;
    for (int k = from - 1; k < to && k < target->nrOfInstances; ++k) {
      if (k < 0) continue;
      EHSubState_t& sub = target->subStates[k];
      const int value = combine(d, inputState(d->firstItem, k), inputState(d->secondItem, k));
      sub.computedState = value;
      if (value != sub.state) applyComputedSubState(target, sub, value, initial);
    }
  }
}

}  // namespace

void EHSetEventState(struct EHStateItem_s* item, int state, int mode) {
  item->currentState = state;
  if (mode == EH_CHANGE_SET) {
    item->stateChanged = 1;
    EHHasStateChanged = 1;
    fireTriggers(item, state);
  } else if (mode == EH_CHANGE_CLEAR) {
    item->stateChanged = 0;
  }
  if (item->eventDef->subEventLabel[0] != '\0' && item->eventDef->eventType != EH_EVENT_TYPE_PTB)
    updateParent(item, mode);
}

void EHSetMultiState(EHSubState_t* subState, int state, int mode) {
  subState->state = state;
  if (mode == EH_CHANGE_CLEAR) subState->changed = 0;
  if (mode == EH_CHANGE_SET) {
    subState->changed = 1;
    EHHasStateChanged = 1;
  }
}

void EHProcessInitValues() {
  if (!EHAnySourceFromFiles()) return;
  if (EHEventRefDate + EHEventStartTime > EHCurrentDateTime + EH_DUE_TOLERANCE) {
    EH_DIRECT_ERROR("Start time before event file start time");
    EH_DIRECT_INFO("Simulation start time %s", EHDateText(EHCurrentDateTime).c_str());
    EH_DIRECT_INFO("Event file start time %s", EHDateText(EHEventRefDate + EHEventStartTime).c_str());
    return;
  }
  for (EHInputEventIndex = 0; EHInputEventIndex < EHNrOfInputEvents; ++EHInputEventIndex) {
    const EHEventItem_t* occurrence = EHInputEventList[EHInputEventIndex];
    if (occurrence->isTimed != 0) return;
    struct EHStateItem_s* item = occurrence->stateItem;
    if (momentary(item)) {
      EH_DIRECT_WARNING("Initial value for event %s ignored", item->eventDef->label);
      continue;
    }
    if (derivedPTB(item)) continue;
    if (item->isMultiEvent != 0) {
      if (occurrence->hasCount == 0) return EHReportInternalError(4006);
      const int m = occurrence->count / item->eventDef->subEventOffset;
      if (m < 1 || m > item->nrOfInstances) return EHReportInternalError(4007);
      item->subStates[m - 1].countDefined = 0;
      item->subStates[m - 1].state = occurrence->state;
      continue;
    }
    item->countDefined = 0;
    item->currentState = occurrence->state;
    item->stateChanged = 0;
    if (item->eventDef->subEventLabel[0] != '\0' && item->eventDef->eventType != EH_EVENT_TYPE_PTB &&
        !updateParent(item, EH_CHANGE_CLEAR))
      return;
  }
}

int EHComputeEventStates(YRKBool_t initial) {
  const bool init = initial != 0;
  if (EHAnySourceFromFiles() && !applyDueOccurrences(init)) return 0;
  if (EHExecutionState == EH_STATE_ERROR) return 0;
  const bool anyComputed = EHGlobalEventSource == EH_SOURCE_COMPUTED || EHPTBEventSource == EH_SOURCE_COMPUTED ||
                           EHYRKEventSource == EH_SOURCE_COMPUTED;
  if (anyComputed && !applyComputedEvents(init)) return 0;
  applyDerivedEvents(init);
  return EHExecutionState == EH_STATE_ERROR ? 0 : 1;
}

void EHResetEventStates() {
  if (EHHasStateChanged == 0) return;
  EHHasStateChanged = 0;
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    struct EHStateItem_s* item = EHEventStateList[i];
    if (item->isMultiEvent == 0) {
      item->stateChanged = 0;
      if (momentary(item) && item->currentState == EH_STATE_ACTIVE)
        EHSetEventState(item, EH_STATE_INACTIVE, EH_CHANGE_SET);
      continue;
    }
    for (int k = 0; k < item->nrOfInstances; ++k) {
      EHSubState_t& sub = item->subStates[k];
      sub.changed = 0;
      if (momentary(item) && sub.state == EH_STATE_ACTIVE) EHSetMultiState(&sub, EH_STATE_INACTIVE, EH_CHANGE_SET);
    }
  }
}

double EHGetNextEventDate(double current, double step, double defaultNext) {
  double next = current + step;
  double target = defaultNext;
  if (EHAnySourceFromFiles() && EHInputEventIndex < EHNrOfInputEvents) {
    const EHEventItem_t* pending = EHInputEventList[EHInputEventIndex];
    if (pending->isTimed == 0) {
      EHReportInternalError(4012);
      return 0;
    }
    target = absoluteTime(pending);
  }
  if (step > 0 && target > next + EH_DUE_TOLERANCE)
    next += std::floor((target - next + EH_DUE_TOLERANCE) / step) * step;
  return next;
}

void EHUpdateEventProperties(EHEventItem_t* occurrence) {
  if (occurrence == nullptr || occurrence->stateItem == nullptr) return;
  takeProperties(occurrence->stateItem, occurrence);
}

int EHPropertyIndexesMatch(const EHEventItem_t* occurrence, const struct EHStateItem_s* item) {
  for (int k = 0; k < occurrence->nrOfPropertyIndexes; ++k) {
    const char* label = occurrence->propertyIndexes[k];
    const EHPropertyValue_t* current = nullptr;
    for (int i = 0; i < item->nrOfPropertyValues && current == nullptr; ++i)
      if (YRKCompareLabels(item->propertyValues[i]->label, label)) current = item->propertyValues[i];
    if (current == nullptr || k >= occurrence->nrOfPropertyValues) return 0;
    const EHPropertyValue_t* own = occurrence->propertyValues[k];
    if (own->isReal != current->isReal) return 0;
    if (own->isReal != 0 && std::fabs(own->realValue - current->realValue) > kRealTolerance) return 0;
    if (own->isReal == 0 && !YRKCompareLabels(own->textValue != nullptr ? own->textValue : "",
                                              current->textValue != nullptr ? current->textValue : ""))
      return 0;
  }
  return 1;
}
