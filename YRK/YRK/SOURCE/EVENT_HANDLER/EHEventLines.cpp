// Event lines of keyword event files ("time state") and the check of an event
// state item with its EXP, ITEM and COUNT parameters.
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHItemChecks.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLevelTimes.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const char* const kTypeName[3] = {"fixed", "global", "PTB"};

// The EXP, ITEM and COUNT parameters of an event state.
struct EventParameters {
  bool hasExperiment = false;
  std::string experiment;
  bool hasItem = false;
  std::string item;
  bool hasCount = false;
  int count = 0;
};

bool readParameter(const EHSyntaxItem_t* parameter, const char* label, EventParameters& p) {
  EHSetExplicitLineNumber(parameter->lineNumber);
  const char* name = parameter->text;
  const char* value = parameter->value;
  auto fail = [&](const char* format, const char* text) {
    EH_ERROR(format, text);
    EH_NOTE("In parameter %s of event %s", name, label);
    return false;
  };
  if (YRKCompareLabels(name, "EXP")) {
    if (p.hasExperiment) return fail("Parameter EXP multiple defined for event %s", label);
    if (!YRKCheckIfID(value)) return fail("Experiment %s not an identifier", value);
    p.hasExperiment = true;
    p.experiment = value;
  } else if (YRKCompareLabels(name, "ITEM")) {
    if (p.hasItem) return fail("Parameter ITEM multiple defined for event %s", label);
    if (!YRKCheckIfID(value)) return fail("Item %s not an identifier", value);
    p.hasItem = true;
    p.item = value;
  } else if (YRKCompareLabels(name, "COUNT")) {
    if (p.hasCount) return fail("Parameter COUNT multiple defined for event %s", label);
    if (!YRKCheckIfInt(value, &p.count)) return fail("Parameter COUNT %s not an integer", value);
    if (p.count <= 0) return fail("Parameter COUNT %s out of range", value);
    p.hasCount = true;
  } else {
    EH_ERROR("Unknown parameter %s for event %s", name, label);
    return false;
  }
  return true;
}

bool checkExperimentItem(const EHEventDef_t* definition, const char* label, const EventParameters& p) {
  if (p.hasExperiment && !p.hasItem) {
    EH_ERROR("No item defined for event %s", label);
    EH_NOTE("Item must be defined if experiment defined");
    return false;
  }
  if (p.hasItem && !p.hasExperiment) {
    EH_ERROR("No experiment defined for event %s", label);
    EH_NOTE("Experiment must be defined if item defined");
    return false;
  }
  if (definition->eventType == EH_EVENT_TYPE_YRK) {
    if (p.hasItem) return true;
    EH_ERROR("No item defined for YRK event %s", label);
    EH_NOTE("YRK events need EXP and ITEM parameters");
    return false;
  }
  if (!p.hasItem) return true;
  EH_ERROR("Item not allowed for %s event %s", kTypeName[definition->eventType], label);
  return false;
}

bool checkMultiEventCount(const struct EHStateItem_s* item, const char* label, const EventParameters& p) {
  if (!p.hasCount) {
    EH_ERROR("No event count defined for multi-event %s", label);
    return false;
  }
  const int number = p.count / item->eventDef->subEventOffset;
  if (number >= 1 && number <= item->nrOfInstances) return true;
  const std::string count = std::to_string(p.count);
  EH_ERROR("Invalid event count %s for multi-event %s", count.c_str(), label);
  if (number < 1) {
    EH_NOTE("Event ID in count number shall be at least 1");
  } else {
    EH_NOTE("Event ID in count number has maximum %d", item->nrOfInstances);
  }
  return false;
}

void eventLineNote() { EH_NOTE("An event line must consist of: %s", "time | event state"); }

}  // namespace

int EHCheckEventState(EHSyntaxItem_t** items, int index, struct EHStateItem_s** stateItem, int* state,
                      int* countDefined, int* count, int* ignored) {
  const EHSyntaxItem_t* item = items[index];
  const char* label = item->text;
  *ignored = 0;
  EHSetExplicitLineNumber(item->lineNumber);
  const EHEventDef_t* definition = EHGetEventDefByState(label, nullptr, state, nullptr);
  if (definition == nullptr) {
    EH_ERROR("Unknown event state %s", label);
    return 0;
  }
  if (definition->hasSubEvents != 0 && definition->eventType != EH_EVENT_TYPE_PTB) {
    EH_ERROR("Event %s not allowed as input event", label);
    EH_NOTE("Its sub-events must be used here instead");
    return 0;
  }
  if (EHGetEventSource(definition->eventType) != EH_SOURCE_FILE) {
    *ignored = 1;
    return 0;
  }
  EventParameters p;
  for (int k = 1; k <= item->nrOfParameters; ++k)
    if (!readParameter(items[index + k], label, p)) return 0;
  EHSetExplicitLineNumber(item->lineNumber);
  if (!checkExperimentItem(definition, label, p)) return 0;
  struct EHStateItem_s* found =
      EHGetEventState(label, nullptr, p.experiment.c_str(), p.item.c_str(), state);
  if (found == nullptr) {
    if (definition->eventType != EH_EVENT_TYPE_YRK) {
      EHReportInternalError(3002);
    } else if (EHCheckYRKItem(definition->id, p.experiment.c_str(), p.item.c_str()) != 0) {
      EHReportInternalError(3003);
    }
    return 0;
  }
  if (found->isMultiEvent != 0 && !checkMultiEventCount(found, label, p)) return 0;
  *stateItem = found;
  *countDefined = p.hasCount ? 1 : 0;
  *count = p.count;
  return 1;
}

EHEventItem_t* EHAppendInputOccurrence(struct EHStateItem_s* item, int countDefined, int count, int timed, double time,
                                       int state, int index) {
  int subState = 0;
  if (index != 0 && item->isMultiEvent != 0) subState = count / item->eventDef->subEventOffset - 1;
  EHEventItem_t* occurrence = EHAddInputEvent(index != 0 ? item : nullptr, subState);
  if (occurrence == nullptr) return nullptr;
  occurrence->stateItem = item;
  occurrence->hasCount = countDefined;
  occurrence->count = count;
  occurrence->isTimed = timed;
  occurrence->time = time;
  occurrence->state = state;
  return occurrence;
}

void EHProcessEventLine(EHSyntaxData_t* line, EHFileLevel_t* level) {
  EHSyntaxItem_t** items = line->items;
  const EHSyntaxItem_t* timeItem = items[0];
  if (EHCheckItem(items, 0, EH_DATA_TIME, 1) == 0) return eventLineNote();
  EHSetExplicitLineNumber(timeItem->lineNumber);
  double t = 0;
  if (EHCheckLevelTime(timeItem->text, EHTimeKindOf(timeItem->text) == 0 ? 1 : 0, &t, 1, 1) == 0) return;
  const bool decreasing = level->lastTimeDefined != 0 && EHTimeBefore(t, level->lastTime);
  const double previous = level->lastTime;
  level->lastTime = t;
  level->lastTimeDefined = 1;
  if (decreasing) {
    EHSetExplicitLineNumber(timeItem->lineNumber);
    EH_ERROR("Time value %s before previous time %s", timeItem->text, EHTimeTextToMs(previous).c_str());
    return;
  }
  const int next = 1 + timeItem->nrOfParameters;
  if (next >= line->nrOfItems) {
    EH_ERROR("Not enough data items in event line");
    return eventLineNote();
  }
  if (EHCheckItem(items, next, EH_DATA_EVENT_STATE, 1) == 0) return eventLineNote();
  if (next + 1 + items[next]->nrOfParameters < line->nrOfItems) {
    EH_ERROR("Too many data items in event line");
    return eventLineNote();
  }
  struct EHStateItem_s* item = nullptr;
  int state = 0;
  int countDefined = 0;
  int count = 0;
  int ignored = 0;
  if (EHCheckEventState(items, next, &item, &state, &countDefined, &count, &ignored) == 0) return;
  EHAppendInputOccurrence(item, countDefined, count, 1, t + level->timeOffset, state, 1);
}
