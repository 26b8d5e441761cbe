#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"

#include <set>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"

namespace yrkng {

namespace {
// Observation events take the first free ids from here up.
const int FIRST_OBSERVATION_EVENT_ID = 90000;

template <typename T>
T* findByLabel(const std::vector<T*>& list, const std::string& name) {
  for (T* definition : list)
    if (definition->getLabel() == name) return definition;
  return nullptr;
}
}  // namespace

int ExperimentDefinition::getNextAvailableEventId() {
  std::set<int> used;
  for (int i = 0; i < EHGetNrOfEventDefs(); ++i) used.insert(EHGetEventDefByIndex(i)->id);
  int id = FIRST_OBSERVATION_EVENT_ID;
  while (used.count(id) != 0) ++id;
  return id;
}

ExperimentDefinition::ExperimentDefinition() {
  const char* soc = CRGetSOCLabel();
  label = soc != nullptr ? soc : "";
}

ExperimentDefinition::ExperimentDefinition(const std::string& value) : label(value) {}

ExperimentDefinition::~ExperimentDefinition() {
  for (ObservationDefinition* definition : observations) delete definition;
  for (ActivityDefinition* definition : activities) delete definition;
}

ObservationDefinition* ExperimentDefinition::getObservationDefinition(const std::string& name) const {
  return findByLabel(observations, name);
}

ActivityDefinition* ExperimentDefinition::getActivityDefinition(const std::string& name) const {
  return findByLabel(activities, name);
}

bool ExperimentDefinition::addObservationDefinition(ObservationDefinition* definition) {
  if (definition == nullptr || getObservationDefinition(definition->getLabel()) != nullptr) return false;
  observations.push_back(definition);
  return true;
}

bool ExperimentDefinition::addActivityDefinition(ActivityDefinition* definition) {
  if (definition == nullptr || getActivityDefinition(definition->getLabel()) != nullptr) return false;
  activities.push_back(definition);
  return true;
}

void ExperimentDefinition::computeMinimumDurations() {
  for (ActivityDefinition* definition : activities) definition->calculateMinDuration();
  for (ObservationDefinition* definition : observations) definition->calculateMinDuration();
}

bool ExperimentDefinition::generateEventDefinitions() {
  bool created = true;
  for (const ObservationDefinition* observation : observations) {
    if (!observation->shouldGenerateEvents()) continue;
    const std::string name = observation->getEventName();
    if (EHGetEventDefByLabel(name.c_str()) != nullptr) {
      EHReportErrorString(EH_DIRECT, YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                          "Duplicate event - observation cannot create event named %s", name.c_str());
      created = false;
      continue;
    }
    EHEventDef_t* definition = EHCreateEventDef();
    if (definition == nullptr) return false;
    definition->id = getNextAvailableEventId();
    YRKSafeStrCopy(definition->label, sizeof definition->label, name.c_str());
    YRKSafeStrCopy(definition->stateLabel1, sizeof definition->stateLabel1, observation->getEventStartLabel().c_str());
    YRKSafeStrCopy(definition->stateLabel2, sizeof definition->stateLabel2, observation->getEventEndLabel().c_str());
    definition->activePORLabel[0] = definition->inactivePORLabel[0] = '\0';
    definition->hasSubEvents = 0;
    definition->subEventLabel[0] = '\0';
    definition->subEventOffset = 0;
    definition->eventType = EH_EVENT_TYPE_PTB;
    definition->stateType = EH_STATE_TYPE_CONTINUOUS;
    definition->isMomentary = 0;
    definition->defaultState = EH_STATE_INACTIVE;
    if (EHInsertEventDef(definition) == 0) {
      EHFreeEventDef(definition);
      return false;
    }
  }
  return created;
}

void ExperimentDefinition::resetObsEventCounters(unsigned long count) {
  for (ObservationDefinition* definition : observations) definition->resetEventCount(count);
}

}  // namespace yrkng
