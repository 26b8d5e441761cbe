#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"

namespace yrkng {

namespace {
template <typename T>
T* findByLabel(const std::vector<T*>& list, const std::string& name) {
  for (T* definition : list)
    if (definition->getLabel() == name) return definition;
  return nullptr;
}
}  // namespace

ExperimentDefinition::ExperimentDefinition() {
  const char* soc = CRGetSOCLabel();
  label = soc != nullptr ? soc : "";
}

ExperimentDefinition::ExperimentDefinition(const std::string& value) : label(value) {}

ExperimentDefinition::~ExperimentDefinition() {
  for (ObservationDefinition* definition : observations) delete definition;
  for (TimelineEntryDefinition* definition : activities) delete definition;
}

ObservationDefinition* ExperimentDefinition::getObservationDefinition(const std::string& name) const {
  return findByLabel(observations, name);
}

TimelineEntryDefinition* ExperimentDefinition::getActivityDefinition(const std::string& name) const {
  return findByLabel(activities, name);
}

bool ExperimentDefinition::addObservationDefinition(ObservationDefinition* definition) {
  if (definition == nullptr || getObservationDefinition(definition->getLabel()) != nullptr) return false;
  observations.push_back(definition);
  return true;
}

bool ExperimentDefinition::addActivityDefinition(TimelineEntryDefinition* definition) {
  if (definition == nullptr || getActivityDefinition(definition->getLabel()) != nullptr) return false;
  activities.push_back(definition);
  return true;
}

void ExperimentDefinition::computeMinimumDurations() {
  for (TimelineEntryDefinition* definition : activities) definition->calculateMinDuration();
  for (ObservationDefinition* definition : observations) definition->calculateMinDuration();
}

void ExperimentDefinition::resetObsEventCounters(unsigned long count) {
  for (ObservationDefinition* definition : observations) definition->resetEventCount(count);
}

}  // namespace yrkng
