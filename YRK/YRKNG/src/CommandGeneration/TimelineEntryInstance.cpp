#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"

#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ITimeline.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryFactory.h"
#include "YRK/YRKNG/src/PluginApi/ValueText.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

namespace yrkng {

namespace {

// A real written back into the timeline in the usual six-decimal form, unless
// that form would lose digits (a value below a millionth, say): then in the
// shortest form that reads back exactly.
void writeRealText(double value, char* text, size_t size) {
  std::snprintf(text, size, "%f", value);
  double readBack = 0;
  if (std::sscanf(text, "%lf", &readBack) != 1 || readBack != value)
    std::snprintf(text, size, "%s", roundTripText(value).c_str());
}

}  // namespace

TimelineEntryInstance::TimelineEntryInstance(TimelineInstanceType_e type) : instanceType(type) {}

TimelineEntryInstance::TimelineEntryInstance(IRTimelineEntry_s* entry, TimelineInstanceType_e type)
    : record(entry != nullptr ? TimelineUtils::copyTimelineEntry(entry) : nullptr), instanceType(type) {}

TimelineEntryInstance::TimelineEntryInstance(const TimelineEntryInstance& other)
    : ITimelineInstance(other),
      record(other.record != nullptr ? TimelineUtils::copyTimelineEntry(other.record) : nullptr),
      instanceType(other.instanceType),
      nrOfInstanceParameters(other.nrOfInstanceParameters),
      instanceParameters(other.instanceParameters),
      definition(other.definition) {}

TimelineEntryInstance& TimelineEntryInstance::operator=(const TimelineEntryInstance& other) {
  if (this == &other) return *this;
  IRTimelineEntry_s* copy = other.record != nullptr ? TimelineUtils::copyTimelineEntry(other.record) : nullptr;
  if (record != nullptr) IRFreeTimelineEntry(record);
  record = copy;
  instanceType = other.instanceType;
  nrOfInstanceParameters = other.nrOfInstanceParameters;
  instanceParameters = other.instanceParameters;
  definition = other.definition;
  return *this;
}

TimelineEntryInstance::~TimelineEntryInstance() {
  if (record != nullptr) IRFreeTimelineEntry(record);
}

YRKValue* TimelineEntryInstance::getParameter(const char*) const { return nullptr; }

std::map<std::string, YRKValue*> TimelineEntryInstance::getParameters() const { return {}; }

double TimelineEntryInstance::getExecutionTime() const {
  if (record == nullptr) return 0.0;
  if (record->timeKind == IR_TIME_ENTRY)
    return (record->timeEntry != nullptr ? record->timeEntry->time : 0.0) + IRGetTimelineRefDate();
  return (record->eventEntry != nullptr ? record->eventEntry->executionTime : 0.0) + EHEventRefDate;
}

bool TimelineEntryInstance::setExecutionTime(double time) {
  const double start = IRGetTimelineStartTime() + IRTimelineRefDate;
  const double end = IRGetTimelineEndTime() + IRGetTimelineRefDate();
  if (time < start) {
    logger.logError("Cannot set execution time: " + TimelineUtils::dateStringITL(time) +
                    " before timeline start: " + TimelineUtils::dateStringITL(start));
    return false;
  }
  if (time > end) {
    logger.logError("Cannot set execution time: " + TimelineUtils::dateStringITL(time) +
                    " after timeline end: " + TimelineUtils::dateStringITL(end));
    return false;
  }
  if (record == nullptr || record->timeKind != IR_TIME_ENTRY || record->timeEntry == nullptr) {
    logger.logError("Cannot set execution time for event entry");
    return false;
  }
  record->timeEntry->time = time - IRGetTimelineRefDate();
  return true;
}

std::string TimelineEntryInstance::getYrkEventState() const {
  if (record == nullptr) return "";
  if (record->timeKind == IR_TIME_ENTRY)
    return record->timeEntry != nullptr && record->timeEntry->fromEvent != 0 ? record->timeEntry->eventLabel : "";
  if (record->timeKind == IR_EVENT_ENTRY && record->eventEntry != nullptr) return record->eventEntry->eventLabel;
  return "";
}

int32_t TimelineEntryInstance::getEventCount() const {
  if (record == nullptr) return 0;
  if (record->timeKind == IR_TIME_ENTRY) return record->timeEntry != nullptr ? record->timeEntry->eventCount : 0;
  if (record->timeKind == IR_EVENT_ENTRY && record->eventEntry != nullptr) return record->eventEntry->countFrom;
  return 0;
}

double TimelineEntryInstance::getDuration() const { return 0.0; }
std::string TimelineEntryInstance::getExperimentLabel() const { return "UNKNOWN"; }
std::string TimelineEntryInstance::getInstanceLabel() const { return "UNKNOWN"; }

void TimelineEntryInstance::setObservationPrime(bool) {
  logger.logError("Timeline entry is not an observation entry. Not possible to set observation as prime.");
}

ITimelineInstance* TimelineEntryInstance::clone() const { return new TimelineEntryInstance(*this); }

void TimelineEntryInstance::setDuration(const double&) {}

IRTimelineEntry_s* TimelineEntryInstance::getUpdatedInstance() {
  return record != nullptr ? TimelineUtils::copyTimelineEntry(record) : nullptr;
}

void TimelineEntryInstance::init() { updateParameters(); }

void TimelineEntryInstance::createTimelineInstance() {
  IRTimelineEntry_s* entry = static_cast<IRTimelineEntry_s*>(IR_ALLOCATE(sizeof(IRTimelineEntry_s)));
  if (entry == nullptr) return;
  std::memset(static_cast<void*>(entry), 0, sizeof(IRTimelineEntry_s));
  entry->timeEntry = static_cast<IRTimeEntry_t*>(IR_ALLOCATE(sizeof(IRTimeEntry_t)));
  if (entry->timeEntry != nullptr) IRinitTimeEntry(entry->timeEntry);
  if (record != nullptr) IRFreeTimelineEntry(record);
  record = entry;
}

void TimelineEntryInstance::releaseTiming() {
  if (record->eventEntry != nullptr) IRFreeEventEntry(record->eventEntry);
  if (record->timeEntry != nullptr) IRFreeTimeEntry(record->timeEntry);
  record->eventEntry = nullptr;
  record->timeEntry = nullptr;
}

void TimelineEntryInstance::setTimeEntry(IRTimeEntry_t* timeEntry) {
  if (record == nullptr) return;
  releaseTiming();
  record->timeEntry = timeEntry;
  record->timeKind = IR_TIME_ENTRY;
}

void TimelineEntryInstance::setEventEntry(IREventEntry_t* eventEntry) {
  if (record == nullptr) return;
  releaseTiming();
  record->eventEntry = eventEntry;
  record->timeKind = IR_EVENT_ENTRY;
}

bool TimelineEntryInstance::compareTimelineEntryInstances(TimelineEntryInstance* first,
                                                          TimelineEntryInstance* second) {
  return first->getExecutionTime() < second->getExecutionTime();
}

DRParameterCall_t*** TimelineEntryInstance::getInstanceParameters() { return &instanceParameters; }
int* TimelineEntryInstance::getNrOfInstanceParameters() { return &nrOfInstanceParameters; }

DRParameterCall_t* TimelineEntryInstance::getInstanceParameter(const char* name) {
  DRParameterCall_t** calls = *getInstanceParameters();
  const int count = *getNrOfInstanceParameters();
  for (int i = 0; i < count; ++i)
    if (calls[i] != nullptr && YRKCompareLabels(calls[i]->label, name)) return calls[i];
  return nullptr;
}

void TimelineEntryInstance::updateParameters() {
  if (definition == nullptr) return;
  DRParameterCall_t*** calls = getInstanceParameters();
  int* count = getNrOfInstanceParameters();
  // Only the parameters given before the update count: a definition default
  // never hides another default.
  const int given = *count;
  for (int d = 0; d < definition->getNrOfParameters(); ++d) {
    const DRParameterCall_t* parameter = definition->getParameter(d);
    if (parameter == nullptr) continue;
    bool present = false;
    for (int i = 0; i < given && !present; ++i) present = std::strcmp((*calls)[i]->label, parameter->label) == 0;
    if (present) continue;
    DRParameterCall_t* copy = TimelineUtils::copyParameterCall(parameter);
    if (copy == nullptr) return;
    auto** grown = static_cast<DRParameterCall_t**>(IR_ALLOCATE(sizeof(DRParameterCall_t*) * (*count + 1)));
    if (grown == nullptr) return;
    for (int i = 0; i < *count; ++i) grown[i] = (*calls)[i];
    grown[*count] = copy;
    void* old = *calls;
    IRFreeSafeMemory(&old);
    *calls = grown;
    ++*count;
  }
}

void TimelineEntryInstance::applyParameters(const int& count, DRParameterCall_t**& calls) {
  DRParameterCall_t** own = *getInstanceParameters();
  const int nrOwn = *getNrOfInstanceParameters();
  for (int i = 0; i < nrOwn; ++i) {
    DRParameterCall_t* parameter = own[i];
    if (parameter == nullptr || parameter->hasValue == 0 || parameter->value == nullptr) continue;
    for (int c = 0; c < count; ++c) {
      const DRParameterCall_t* given = calls[c];
      if (given == nullptr || given->hasValue == 0 || given->value == nullptr) continue;
      if (std::strcmp(parameter->value->text, given->label) != 0) continue;
      std::snprintf(parameter->value->text, sizeof parameter->value->text, "%s", given->value->text);
      break;
    }
  }
}

void TimelineEntryInstance::modifyEndTaggedEntry(IRTimeEntry_t* timeEntry) {
  timeEntry->deltaTime = timeEntry->time + getDuration();
  if (record != nullptr && record->timeEntry != nullptr && record->timeEntry->hasDelta != 0)
    timeEntry->deltaTime += record->timeEntry->deltaTime;
}

void TimelineEntryInstance::expand(ITimeline* timeline, const CGExpLevel_t&) {
  if (definition == nullptr || record == nullptr) return;
  if (record->timeKind != IR_TIME_ENTRY || record->timeEntry == nullptr) {
    logger.logFatal("Unresolved Event Entry during timeline expansion");
    return;
  }
  expandTimeBasedEntry(timeline);
}

void TimelineEntryInstance::expandTimeBasedEntry(ITimeline* timeline) {
  const IRTimeEntry_t* parentTime = record->timeEntry;
  for (int index = 0; index < definition->getNrOfTimelineEntries(); ++index) {
    IRTimelineEntry_s* entry = definition->getTimelineEntry(index);
    if (entry == nullptr || entry->entryKind == IR_POINTING_ENTRY || entry->entryKind == IR_INCLUDE_ENTRY ||
        entry->timeKind == IR_EVENT_ENTRY)
      continue;
    TimelineEntryInstance* child = TimelineEntryFactory::createTimelineInstance(entry);
    if (child == nullptr) continue;
    child->applyParameters(*getNrOfInstanceParameters(), *getInstanceParameters());
    // An observation's plugin values were taken from its parameters when it was
    // made; they follow the values just received, which would otherwise be
    // overwritten by the old ones when the timeline is written back.
    if (auto* observation = dynamic_cast<ObservationInstance*>(child)) observation->updateInstanceParameters();
    const double entryTime = entry->timeEntry != nullptr ? entry->timeEntry->time : 0.0;
    const bool fromEnd = entry->timeKind == IR_TAG_TIME_ENTRY && entry->relativeToEnd != 0;
    const double time = parentTime->time + entryTime + (fromEnd ? getDuration() : 0.0);
    IRTimeEntry_t* timeEntry = static_cast<IRTimeEntry_t*>(IR_ALLOCATE(sizeof(IRTimeEntry_t)));
    if (timeEntry == nullptr) {
      delete child;
      return;
    }
    IRinitTimeEntry(timeEntry);
    timeEntry->time = entryTime;
    if (parentTime->fromEvent != 0) {
      // The child keeps the parent's event reference, with its own offset.
      timeEntry->fromEvent = 1;
      timeEntry->hasDelta = 0;
      timeEntry->deltaTime = 0;
      std::memcpy(timeEntry->eventLabel, parentTime->eventLabel, sizeof timeEntry->eventLabel);
      timeEntry->eventKind = parentTime->eventKind;
      timeEntry->eventCount = parentTime->eventCount;
      timeEntry->hasOccurrence = parentTime->hasOccurrence;
      timeEntry->occurrence = parentTime->occurrence;
      if (fromEnd) {
        modifyEndTaggedEntry(timeEntry);
      } else {
        timeEntry->deltaTime = entryTime + (parentTime->hasDelta != 0 ? parentTime->deltaTime : 0.0);
      }
      timeEntry->hasDelta = timeEntry->deltaTime != 0.0 ? 1 : 0;
    }
    timeEntry->time = time;
    child->setTimeEntry(timeEntry);
    timeline->addTimelineInstance(child);
  }
}

void TimelineEntryInstance::setParamValue(DRParamValue_t* value, YRKValue* source) {
  if (value == nullptr || source == nullptr) return;
  char text[64] = "";
  switch (value->valueType) {
    case DR_VALUE_BOOL:
      value->uintValue = source->getBool(0) ? 1u : 0u;
      std::snprintf(text, sizeof text, "%d", static_cast<int>(value->uintValue));
      break;
    case DR_VALUE_ENUM:
      value->uintValue = source->getUInt(0);
      std::snprintf(text, sizeof text, "%d", static_cast<int>(value->uintValue));
      break;
    case DR_VALUE_UINT:
      value->uintValue = source->getUInt(0);
      if (source->getValueOutputFormat() == YRK_VALUE_OCTAL) {
        std::snprintf(text, sizeof text, "0%o", value->uintValue);
      } else if (source->getValueOutputFormat() == YRK_VALUE_HEX) {
        std::snprintf(text, sizeof text, "0x%x", value->uintValue);
      } else {
        std::snprintf(text, sizeof text, "%u", value->uintValue);
      }
      break;
    case DR_VALUE_INT:
      value->intValue = source->getInt(0);
      std::snprintf(text, sizeof text, "%d", value->intValue);
      break;
    case DR_VALUE_REAL:
    case DR_VALUE_DATE:
    case DR_VALUE_TIME:
      value->realValue = source->getDouble(0);
      writeRealText(value->realValue, text, sizeof text);
      break;
    case DR_VALUE_UNCHECKED:
    case DR_VALUE_OCTET:
    case DR_VALUE_STRING:
    case DR_VALUE_TEXT:
    case DR_VALUE_PARAMETER: {
      const char* string = source->getString();
      std::snprintf(value->text, sizeof value->text, "%s", string != nullptr ? string : "");
      return;
    }
    default:
      break;
  }
  std::snprintf(value->text, sizeof value->text, "%s", text);
}

int rawType2ValueType(int rawType) {
  switch (rawType) {
    case DR_RAW_BOOL: return DR_VALUE_BOOL;
    case DR_RAW_ENUM: return DR_VALUE_ENUM;
    case DR_RAW_UINT: return DR_VALUE_UINT;
    case DR_RAW_INT: return DR_VALUE_INT;
    case DR_RAW_REAL: return DR_VALUE_REAL;
    case DR_RAW_OCTET: return DR_VALUE_OCTET;
    case DR_RAW_STRING: return DR_VALUE_STRING;
    case DR_RAW_DATE: return DR_VALUE_DATE;
    case DR_RAW_TIME: return DR_VALUE_TIME;
    default: return DR_VALUE_UNCHECKED;
  }
}

int engType2ValueType(int engType) {
  switch (engType) {
    case DR_ENG_UINT: return DR_VALUE_UINT;
    case DR_ENG_INT: return DR_VALUE_INT;
    case DR_ENG_REAL: return DR_VALUE_REAL;
    case DR_ENG_TEXT: return DR_VALUE_TEXT;
    default: return DR_VALUE_UNCHECKED;
  }
}

}  // namespace yrkng
