#include "tests/YRK/support/ReaderDoubles.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLookupsRegistration.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

struct EHStateItem_s** EHEventStateList = nullptr;
int EHNrOfEventStates = 0;
EHEventItem_t** EHInputEventList = nullptr;
int EHNrOfInputEvents = 0;
double EHEventRefDate = 0.0;

namespace {

std::string key(const std::string& label) {
  std::string upper = label;
  YRKChangeCharacterCase(&upper[0], 1);
  return upper;
}

struct Store {
  std::vector<std::unique_ptr<EHEventDef_t>> definitions;
  std::vector<std::unique_ptr<EHEventProperty_t>> properties;
  std::vector<std::vector<EHEventProperty_t*>> propertyLists;
  std::vector<std::unique_ptr<EHStateItem_s>> items;
  std::vector<std::vector<int>> occurrences;
  std::vector<std::unique_ptr<EHEventItem_t>> events;
  std::vector<EHStateItem_s*> itemList;
  std::vector<EHEventItem_t*> eventList;
  std::map<std::string, std::pair<EHStateItem_s*, int>> stateLabels;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> allowedItems;
};

Store& store() {
  static Store instance;
  return instance;
}

void publishEvents() {
  Store& s = store();
  EHEventStateList = s.itemList.data();
  EHNrOfEventStates = static_cast<int>(s.itemList.size());
  EHInputEventList = s.eventList.data();
  EHNrOfInputEvents = static_cast<int>(s.eventList.size());
  for (size_t i = 0; i < s.items.size(); ++i) {
    s.items[i]->occurrence = s.occurrences[i].data();
    s.items[i]->nrOfOccurrences = static_cast<int>(s.occurrences[i].size());
  }
}

}  // namespace

namespace yrk_test {

void clearDoubles() {
  store() = Store();
  EHEventRefDate = 0.0;
  publishEvents();
}

EHEventDef_t* addEventDef(const EventSpec& spec) {
  auto definition = std::make_unique<EHEventDef_t>();
  std::memset(definition.get(), 0, sizeof(EHEventDef_t));
  YRKSafeStrCopy(definition->label, sizeof definition->label, spec.label.c_str());
  definition->eventType = spec.eventType;
  definition->isMomentary = spec.isMomentary;
  definition->hasSubEvents = spec.hasSubEvents;
  YRKSafeStrCopy(definition->stateLabel1, sizeof definition->stateLabel1, spec.state1.c_str());
  YRKSafeStrCopy(definition->stateLabel2, sizeof definition->stateLabel2, spec.state2.c_str());
  store().definitions.push_back(std::move(definition));
  store().propertyLists.emplace_back();
  return store().definitions.back().get();
}

void addProperty(EHEventDef_t* definition, const std::string& name, int state, int type) {
  auto property = std::make_unique<EHEventProperty_t>();
  YRKSafeStrCopy(property->name, sizeof property->name, name.c_str());
  property->state = state;
  property->type = type;
  Store& s = store();
  for (size_t i = 0; i < s.definitions.size(); ++i) {
    if (s.definitions[i].get() != definition) continue;
    s.propertyLists[i].push_back(property.get());
    definition->property = s.propertyLists[i].data();
    definition->nrOfProperties = static_cast<int>(s.propertyLists[i].size());
  }
  s.properties.push_back(std::move(property));
}

EHStateItem_s* addStateItem(EHEventDef_t* definition, int isMultiEvent, int nrOfInstances) {
  auto item = std::make_unique<EHStateItem_s>();
  std::memset(item.get(), 0, sizeof(EHStateItem_s));
  item->eventDef = definition;
  item->isMultiEvent = isMultiEvent;
  item->nrOfInstances = nrOfInstances;
  Store& s = store();
  EHStateItem_s* raw = item.get();
  if (definition->stateLabel1[0] != '\0') s.stateLabels[key(definition->stateLabel1)] = {raw, 0};
  if (definition->stateLabel2[0] != '\0') s.stateLabels[key(definition->stateLabel2)] = {raw, 1};
  s.items.push_back(std::move(item));
  s.occurrences.emplace_back();
  s.itemList.push_back(raw);
  publishEvents();
  return raw;
}

void allowItem(const std::string& stateLabel, const std::string& experiment, const std::string& item) {
  store().allowedItems[key(stateLabel)].emplace_back(key(experiment), key(item));
}

void addOccurrence(EHStateItem_s* item, double time, int state, int count, int isTimed) {
  Store& s = store();
  auto event = std::make_unique<EHEventItem_t>();
  event->stateItem = item;
  event->hasCount = count >= 0 ? 1 : 0;
  event->count = count;
  event->isTimed = isTimed;
  event->time = time;
  event->state = state;
  for (size_t i = 0; i < s.items.size(); ++i)
    if (s.items[i].get() == item) s.occurrences[i].push_back(static_cast<int>(s.eventList.size()));
  s.eventList.push_back(event.get());
  s.events.push_back(std::move(event));
  publishEvents();
}

}  // namespace yrk_test

struct EHStateItem_s* EventHandlerGetEventState(const char* stateLabel, const char* source, const char* destination,
                                                int* state) {
  auto it = store().stateLabels.find(key(stateLabel));
  if (it == store().stateLabels.end()) return nullptr;
  const auto items = store().allowedItems.find(key(stateLabel));
  if (items != store().allowedItems.end() && source != nullptr && destination != nullptr) {
    bool allowed = false;
    for (const auto& pair : items->second) allowed = allowed || (pair.first == key(source) && pair.second == key(destination));
    if (!allowed) return nullptr;
  }
  *state = it->second.second;
  return it->second.first;
}

EHEventDef_t* EventHandlerGetEventLabel(const char* eventName) {
  for (auto& definition : store().definitions)
    if (YRKCompareLabels(definition->label, eventName)) return definition.get();
  return nullptr;
}

EHEventDef_t* EventHandlerGetEventDef(const char* stateLabel, int* state) {
  auto it = store().stateLabels.find(key(stateLabel));
  if (it == store().stateLabels.end()) return nullptr;
  *state = it->second.second;
  return it->second.first->eventDef;
}

namespace {

// Stands in for the event handler's own registration of its lookups.
[[maybe_unused]] const bool lookupDoublesRegistered = (EHRegisterLookups(), true);

}  // namespace
