#include "YRK/YRKNG/src/Events/EventsHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHMemory.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRKNG/src/Core/NumUtils.h"
#include "YRK/YRKNG/src/Core/StringUtils.h"
#include "YRK/YRKNG/src/Events/EventsText.h"

namespace yrkng {

namespace {

void clearOccurrence(EHEventItem_t* occurrence, EHStateItem_t* stateItem, EHEventState_t state, int count,
                     int timed, double time) {
  occurrence->stateItem = stateItem;
  occurrence->state = state;
  occurrence->hasCount = count > 0 ? 1 : 0;
  occurrence->count = count;
  occurrence->isTimed = timed;
  occurrence->time = time;
  occurrence->countTo = 0;
  occurrence->nrOfPropertyValues = 0;
  occurrence->propertyValues = nullptr;
  occurrence->sequence = 0;
  occurrence->nrOfPropertyIndexes = 0;
  occurrence->propertyIndexes = nullptr;
}

// Frees the occurrences of `stateItem` from a list, keeping the others in
// order; each remaining one's sequence is its position before.
void removeFromList(EHEventItem_t** list, int& count, const EHStateItem_t* stateItem) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    EHEventItem_t* occurrence = list[i];
    occurrence->sequence = i;
    if (occurrence->stateItem == stateItem) {
      EHFreeEventPropertyValues(occurrence);
      EHFreeMemory(occurrence);
    } else {
      list[kept++] = occurrence;
    }
  }
  count = kept;
}

double listStart() { return EHEventRefDate + EHEventStartTime; }
double listEnd() { return EHEventRefDate + EHEventEndTime; }

}  // namespace

bool EventsHelper::isEventDefined(const std::string& name) { return getEventDefinitionFromEventLabel(name) != nullptr; }

EHEventDef_t* EventsHelper::getEventDefinitionFromEventLabel(const std::string& name) {
  return EventHandlerGetEventLabel(name.c_str());
}

EHEventDef_t* EventsHelper::getEventDefinitionFromEventStateLabel(const std::string& stateLabel) {
  int state = 0;
  return EventHandlerGetEventDef(stateLabel.c_str(), &state);
}

std::string EventsHelper::getEventLabel(const std::string& stateLabel) {
  const EHEventDef_t* def = getEventDefinitionFromEventStateLabel(stateLabel);
  return def != nullptr ? def->label : "";
}

std::string EventsHelper::getActiveLabelYRK(const std::string& name) {
  const EHEventDef_t* def = getEventDefinitionFromEventLabel(name);
  return def != nullptr ? def->stateLabel1 : "";
}

std::string EventsHelper::getInactiveLabelYRK(const std::string& name) {
  const EHEventDef_t* def = getEventDefinitionFromEventLabel(name);
  return def != nullptr ? def->stateLabel2 : "";
}

EHStateItem_t* EventsHelper::getEventState(const std::string& label, EHEventState_t& state) {
  return EventHandlerGetEventState(label.c_str(), "", "", &state);
}

bool EventsHelper::isMomentaryEvent(const EHStateItem_t* stateItem) {
  return stateItem->eventDef->stateType == EH_STATE_TYPE_MOMENTARY;
}

bool EventsHelper::isContinuousEvent(const EHStateItem_t* stateItem) {
  return stateItem->eventDef->stateType == EH_STATE_TYPE_CONTINUOUS;
}

namespace {

// The state item of an event's active label, or null.
const EHStateItem_t* activeItem(const std::string& name) {
  const std::string active = EventsHelper::getActiveLabelYRK(name);
  if (active.empty()) return nullptr;
  EHEventState_t state = EH_STATE_ACTIVE;
  return EventsHelper::getEventState(active, state);
}

}  // namespace

bool EventsHelper::isMomentaryEvent(const std::string& name) {
  const EHStateItem_t* item = activeItem(name);
  return item != nullptr && isMomentaryEvent(item);
}

bool EventsHelper::isContinuousEvent(const std::string& name) {
  const EHStateItem_t* item = activeItem(name);
  return item != nullptr && isContinuousEvent(item);
}

bool EventsHelper::canInsertInitOuputEvent(const EHStateItem_t* stateItem) { return !isMomentaryEvent(stateItem); }

bool EventsHelper::canInsertInputEventAtTime(double time) { return time >= EHCurrentDateTime; }

bool EventsHelper::insertInputEventAtTime(EHStateItem_t* stateItem, EHEventState_t state, double time, int count) {
  if (!canInsertInputEventAtTime(time)) return false;  // also refuses a time that is not a number
  EHEventItem_t* occurrence = EHAddInputEvent(stateItem, 0);
  if (occurrence == nullptr) return false;
  clearOccurrence(occurrence, stateItem, state, count, 1, time - EHEventRefDate);
  return true;
}

bool EventsHelper::insertInitOuputEvent(EHStateItem_t* stateItem, EHEventState_t currentState,
                                        EHEventState_t outputState, int count) {
  if (!canInsertInitOuputEvent(stateItem)) return false;
  EHEventItem_t* occurrence = EHAddOutputEvent();
  if (occurrence == nullptr) return false;
  stateItem->currentState = currentState;
  clearOccurrence(occurrence, stateItem, outputState, count, 0, 0);
  return true;
}

void EventsHelper::removeEvents(EHStateItem_t* stateItem) {
  if (stateItem == nullptr) return;
  const int oldCount = EHNrOfInputEvents;
  removeFromList(EHInputEventList, EHNrOfInputEvents, stateItem);
  EHFreeMemory(stateItem->occurrence);
  stateItem->occurrence = nullptr;
  stateItem->nrOfOccurrences = 0;
  EHUpdateReferences(oldCount);
}

void EventsHelper::removeOutputEvent(EHStateItem_t* stateItem) {
  removeFromList(EHOutputEventList, EHNrOfOutputEvents, stateItem);
  EHSortOutputEventList();
}

EventsHelper::Instances EventsHelper::getEventsInstances(const std::string& stateLabel, double from, double to) {
  if (from < 0) from = listStart();
  if (to < 0) to = listEnd();
  EHEventState_t state = EH_STATE_ACTIVE;
  const EHStateItem_t* item = getEventState(stateLabel, state);
  if (item == nullptr) throw std::runtime_error("The event state '" + stateLabel + "' is not defined");
  if (EHEventStartTime > from - EHEventRefDate)
    throw std::runtime_error("The search start time " + NumUtils::double2str(from) + " for event state '" +
                             stateLabel + "' is before the event list start");
  if (to - EHEventRefDate > EHEventEndTime)
    throw std::runtime_error("The search end time " + NumUtils::double2str(to) + " for event state '" +
                             stateLabel + "' is after the event list end");
  Instances instances;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    EHEventItem_t* occurrence = EHInputEventList[i];
    const double t = occurrence->time;
    if (t >= from - EHEventRefDate && t <= to - EHEventRefDate && occurrence->stateItem == item &&
        occurrence->state == state)
      instances.emplace_back(new EventInstance(occurrence));
  }
  if (!instances.empty()) return instances;
  for (int i = 0; i < EHNrOfOutputEvents; ++i) {
    EHEventItem_t* occurrence = EHOutputEventList[i];
    const double t = occurrence->time + EHOutputRefDate;
    if (t >= from && t <= to && occurrence->stateItem == item && occurrence->state == state) {
      instances.emplace_back(new EventInstance(occurrence));
      instances.back()->setExecutionTimeOffset(EHOutputRefDate - EHEventRefDate);
    }
  }
  return instances;
}

std::vector<double> EventsHelper::getEventTimes(const std::string& stateLabel, double from, double to) {
  std::vector<double> times;
  for (const auto& instance : getEventsInstances(stateLabel, from, to)) times.push_back(instance->getExecutionTime());
  return times;
}

std::vector<double> EventsHelper::getEventTimes(const EventTimeReference_s& reference, double from, double to) {
  std::vector<double> times;
  const EventsAttributeFilter filter;
  for (const auto& instance : getEventsInstances(reference.eventLabel, from, to))
    if (filter.accept(*instance, reference.attrExpression)) times.push_back(instance->getExecutionTime());
  return times;
}

std::vector<double> EventsHelper::resolveEventsToTimes(const EventTimeReference_s& reference,
                                                       const TimeIntervals::TimeInterval_s& window) {
  std::vector<double> times = reference.hasAttrFilter
                                  ? getEventTimes(reference, window.start, window.end)
                                  : getEventTimes(reference.eventLabel, window.start, window.end);
  for (double& t : times) t += reference.deltaTime;
  std::sort(times.begin(), times.end());
  return times;
}

bool EventsHelper::findClosestEvent(double time, const std::string& stateLabel, event_handler_t& result) {
  EHEventState_t state = EH_STATE_ACTIVE;
  const EHStateItem_t* item = getEventState(stateLabel, state);
  if (item == nullptr || EHNrOfInputEvents == 0) return false;
  const EHEventItem_t* closest = nullptr;
  double closestDelta = 0;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    if (occurrence->isTimed != 1 || occurrence->hasCount == 0 || occurrence->stateItem != item) continue;
    const double delta = time - (occurrence->time + EHEventRefDate);
    if (closest == nullptr || std::fabs(delta) < std::fabs(closestDelta)) {
      closest = occurrence;
      closestDelta = delta;
    }
  }
  if (closest == nullptr) return false;
  result.label = stateLabel;
  result.count = closest->count;
  result.delta = closestDelta;
  return true;
}

void EventsHelper::sortInputEvents() { EHResortRecords(); }
void EventsHelper::sortOutputEvents() { EHSortOutputEvents(); }

// --- attribute conditions ----------------------------------------------------

bool EventsAttributeFilter::isNumericalAttr(const YRKValue& value) { return value.getType() != DT_STRING; }
bool EventsAttributeFilter::isTextualAttr(const YRKValue& value) { return value.getType() == DT_STRING; }

bool EventsAttributeFilter::accept(const EventInstance& instance,
                                   const EventsHelper::EventAttrExpression_t& expression) const {
  const YRKValueImpl* property = instance.getPropertyByName(expression.attribute);
  if (property == nullptr) throw std::runtime_error("Event attribute '" + expression.attribute + "' not found");
  if (isNumericalAttr(*property) && !NumUtils::isNumeric(expression.value))
    throw std::runtime_error("Invalid attribute comparison between '" + expression.attribute + "' and value " +
                             expression.value);
  if (isTextualAttr(*property) && !StringUtils::isQuoted(expression.value))
    throw std::runtime_error("Invalid textual attribute value (" + expression.value +
                             "). Not enclosed between quotes");
  const int op = expression.op;
  switch (property->getType()) {
    case DT_BOOL: return relational::relationalOp(property->getBool(0), op, NumUtils::str2bool(expression.value));
    case DT_UINT: return relational::relationalOp(property->getUInt(0), op, NumUtils::str2uint(expression.value));
    case DT_INT: return relational::relationalOp(property->getInt(0), op, NumUtils::str2int(expression.value));
    case DT_DOUBLE: return relational::relationalOp(property->getDouble(0), op, NumUtils::str2double(expression.value));
    case DT_STRING:
      return relational::relationalOp(std::string(property->getString()), op,
                                      StringUtils::removeQuotes(expression.value));
    default: return false;
  }
}

}  // namespace yrkng
