#include "YRK/YRKNG/src/Events/EventTimeline.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"

namespace yrkng {

namespace {

const double OPEN = std::numeric_limits<double>::quiet_NaN();

EventTimeline::InstanceList sorted(EventTimeline::InstanceList list) {
  list.sort(&EventInstance::compare);  // std::list::sort is stable
  return list;
}

EventTimeline::InstanceList withState(const EventTimeline::InstanceList& list, bool active) {
  EventTimeline::InstanceList kept;
  for (IEventInstance* instance : list)
    if (instance->getEventStateBool() == active) kept.push_back(instance);
  return sorted(kept);
}

}  // namespace

EventTimeline::~EventTimeline() { clear(); }

void EventTimeline::clear() {
  for (IEventInstance* instance : instances) delete instance;
  instances.clear();
  eventMap.clear();
}

int EventTimeline::initialise() {
  clear();
  for (int i = 0; i < EHNrOfInputEvents; ++i) instances.push_back(new EventInstance(EHInputEventList[i]));
  return createReferences();
}

int EventTimeline::createReferences() {
  eventMap.clear();
  const int count = EHGetNrOfEventDefs();
  for (int d = 0; d < count; ++d) {
    const EHEventDef_t* def = EHGetEventDefByIndex(d);
    std::vector<std::string> labels;
    for (const char* label : {def->stateLabel1, def->activePORLabel})
      if (label[0] != '\0') labels.push_back(label);
    if (def->stateType != EH_STATE_TYPE_MOMENTARY)
      for (const char* label : {def->stateLabel2, def->inactivePORLabel})
        if (label[0] != '\0') labels.push_back(label);
    InstanceList& entry = eventMap[def->label];
    for (IEventInstance* instance : instances)
      for (const std::string& label : labels)
        if (label == instance->getEventStateString()) {
          entry.push_back(instance);
          break;
        }
  }
  return count;
}

EventTimeline::InstanceList EventTimeline::getInstances() const { return sorted(instances); }

const EventTimeline::InstanceList* EventTimeline::findEntry(const char* name, int* state) const {
  const auto direct = eventMap.find(name);
  if (direct != eventMap.end()) return &direct->second;
  int labelState = 0;
  const EHEventDef_t* def = EHGetEventDefByState(name, nullptr, &labelState, nullptr);
  if (def == nullptr) return nullptr;
  const auto byDefinition = eventMap.find(def->label);
  if (byDefinition == eventMap.end()) return nullptr;
  if (state != nullptr) *state = labelState;
  return &byDefinition->second;
}

EventTimeline::InstanceList EventTimeline::getInstances(const char* name) const {
  int state = -1;
  const InstanceList* entry = findEntry(name, &state);
  if (entry == nullptr) return InstanceList();
  if (state < 0) return sorted(*entry);
  return withState(*entry, state == EH_STATE_ACTIVE);
}

EventTimeline::InstanceList EventTimeline::getInstances(const char* name, bool active) const {
  const InstanceList* entry = findEntry(name, nullptr);
  return entry == nullptr ? InstanceList() : withState(*entry, active);
}

IEventInstance* EventTimeline::createInstance(const char* name, bool active, double time) {
  std::string label;
  InstanceList* entry = nullptr;
  const auto direct = eventMap.find(name);
  if (direct != eventMap.end()) {
    const EHEventDef_t* def = EventHandlerGetEventLabel(name);
    if (def == nullptr) return nullptr;
    const char* own = active ? def->stateLabel1 : def->stateLabel2;
    label = own[0] != '\0' ? own : (active ? def->activePORLabel : def->inactivePORLabel);
    entry = &direct->second;
  } else {
    int state = 0;
    const EHEventDef_t* def = EHGetEventDefByState(name, nullptr, &state, nullptr);
    if (def == nullptr || active != (state == EH_STATE_ACTIVE)) return nullptr;
    const auto byDefinition = eventMap.find(def->label);
    if (byDefinition == eventMap.end()) return nullptr;
    label = name;
    entry = &byDefinition->second;
  }
  int state = 0;
  EHStateItem_t* item = label.empty() ? nullptr : EventHandlerGetEventState(label.c_str(), "", "", &state);
  if (item == nullptr) return nullptr;
  EHEventItem_t* occurrence = EHAddInputEvent(item, 0);
  if (occurrence == nullptr) return nullptr;
  occurrence->stateItem = item;
  occurrence->state = active ? EH_STATE_ACTIVE : EH_STATE_INACTIVE;
  occurrence->time = time - EHEventRefDate;
  occurrence->hasCount = 0;
  occurrence->count = 0;
  occurrence->isTimed = 1;
  occurrence->sequence = 0;
  EventInstance* instance = new EventInstance(occurrence);
  instances.push_back(instance);
  entry->push_back(instance);
  return instance;
}

std::vector<EventTimeline::TimeWindow> EventTimeline::getTimeWindowVector(std::list<IEventInstance*>& list) {
  std::vector<TimeWindow> windows;
  unsigned int unmatchedEnds = 0;
  for (IEventInstance* element : list) {
    EventInstance* instance = dynamic_cast<EventInstance*>(element);
    if (instance == nullptr) continue;
    const double time = instance->getExecutionTime();
    if (instance->getEventStateBool()) {
      windows.push_back({{time, instance->isMomentary() ? time : OPEN}, instance});
      continue;
    }
    const std::string keyText = instance->getPropertyByName("propertyKey")->getString();
    const std::string keyName = keyText != "count" ? keyText : "count";
    YRKValue* key = instance->getProperty(keyName.c_str());
    if (key == nullptr) break;
    const bool byCount = keyName == "count";
    const unsigned int targetCount = byCount ? key->getUInt(0) - unmatchedEnds : 0;
    const bool keyIsText = key->getType() == DT_STRING;
    const std::string targetText = !byCount && keyIsText ? key->getString() : "UNKNOWN";
    const double targetValue = !byCount && !keyIsText ? key->getDouble(0) : 0;
    bool matched = false;
    for (TimeWindow& window : windows) {
      if (!std::isnan(window.first.second)) continue;
      YRKValueImpl* own = window.second->getPropertyByName(keyName);
      bool matches;
      if (byCount)
        matches = own != nullptr && own->getUInt(0) == targetCount;
      else
        matches = own == nullptr || (own->getType() == DT_STRING ? targetText == own->getString()
                                                                  : own->getDouble(0) == targetValue);
      if (matches) {
        window.first.second = time;
        matched = true;
        break;
      }
    }
    if (!matched) {
      windows.push_back({{EHEventRefDate + EHEventStartTime, time}, instance});
      ++unmatchedEnds;
    }
  }
  for (TimeWindow& window : windows)
    if (std::isnan(window.first.second)) window.first.second = EHEventRefDate + EHEventEndTime;
  return windows;
}

void EventTimeline::exportInputEventsToFile(const char* path) {
  // Everything the export changes belongs to the run's own output event file:
  // saved here and put back afterwards.
  EHEventItem_t** const outputList = EHOutputEventList;
  const int outputCount = EHNrOfOutputEvents;
  const double outputRefDate = EHOutputRefDate;
  const int format = OWGetEVFFileFormat();
  const int targets[] = {EHFixedEventTarget, EHGlobalEventTarget, EHPTBEventTarget, EHYRKEventTarget};
  char outFileName[EH_PATH_SIZE];
  std::memcpy(outFileName, EHOutFileName, sizeof outFileName);
  const int outFileNameSet = EHOutFileNameSet;

  EHOutputEventList = EHInputEventList;
  EHNrOfOutputEvents = EHNrOfInputEvents;
  EHOutputRefDate = EHEventRefDate;
  OWSetEVFFileFormat(1);
  EHFixedEventTarget = EHGlobalEventTarget = EHPTBEventTarget = EHYRKEventTarget = 1;
  EventHandlerSetOutFileName(path);
  EventHandlerWriteEventFile();

  EHOutputEventList = outputList;
  EHNrOfOutputEvents = outputCount;
  EHOutputRefDate = outputRefDate;
  OWSetEVFFileFormat(format);
  EHFixedEventTarget = targets[0];
  EHGlobalEventTarget = targets[1];
  EHPTBEventTarget = targets[2];
  EHYRKEventTarget = targets[3];
  std::memcpy(EHOutFileName, outFileName, sizeof outFileName);
  EHOutFileNameSet = outFileNameSet;
}

}  // namespace yrkng
