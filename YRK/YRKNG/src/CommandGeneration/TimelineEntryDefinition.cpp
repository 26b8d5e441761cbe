#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryDefinition.h"

#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"

namespace yrkng {

TimelineEntryDefinition::TimelineEntryDefinition(const std::string& value) : label(value) {}

TimelineEntryDefinition::~TimelineEntryDefinition() {
  releaseEntries();
  if (parameters != nullptr) TimelineUtils::cleanupParameterCall(parameters, nrOfParameters);
}

void TimelineEntryDefinition::releaseEntries() {
  for (int i = 0; i < nrOfEntries; ++i)
    if (entries[i] != nullptr) IRFreeTimelineEntry(entries[i]);
  void* array = entries;
  IRFreeSafeMemory(&array);
  entries = nullptr;
  nrOfEntries = 0;
}

void TimelineEntryDefinition::setTimelineEntries(int count, IRTimelineEntry_s** list) {
  if (list != entries) releaseEntries();
  nrOfEntries = count;
  entries = list;
}

void TimelineEntryDefinition::calculateMinDuration() { minimumDuration = 0.0; }

void TimelineEntryDefinition::setParameters(DRParameterCall_t** calls, int count) {
  if (parameters != nullptr && parameters != calls) TimelineUtils::cleanupParameterCall(parameters, nrOfParameters);
  parameters = calls;
  nrOfParameters = count;
}

IRTimelineEntry_s* TimelineEntryDefinition::getTimelineEntry(const int& index) const {
  return index >= 0 && index < nrOfEntries ? entries[index] : nullptr;
}

DRParameterCall_t* TimelineEntryDefinition::getParameter(int index) const {
  return index >= 0 && index < nrOfParameters ? parameters[index] : nullptr;
}

DRParameterCall_t* TimelineEntryDefinition::getParameter(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < nrOfParameters; ++i)
    if (parameters[i] != nullptr && std::strcmp(parameters[i]->label, name) == 0) return parameters[i];
  return nullptr;
}

void TimelineEntryDefinition::setUserDefinedMinDuration(const double& value) {
  userMinimumDuration = value;
  userMinimumSet = true;
}

void TimelineEntryDefinition::resetUserDefinedMinDuration() {
  userMinimumDuration = 0.0;
  userMinimumSet = false;
}

}  // namespace yrkng
