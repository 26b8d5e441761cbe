#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRNaming.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/PluginApi/ObsValueImpl.h"

namespace yrkng {

namespace {
// Event labels hold 39 characters.
const size_t EVENT_LABEL_LIMIT = 40;
const double NO_DELTA = 1e-6;

bool countsFromEnd(const IRTimelineEntry_s* entry) {
  return entry->timeKind == IR_TAG_TIME_ENTRY && entry->relativeToEnd != 0;
}

double entryTime(const IRTimelineEntry_s* entry) { return entry->timeEntry != nullptr ? entry->timeEntry->time : 0.0; }

// The minimum duration of the activity an activity entry calls; 0 when unknown.
double activityDuration(const IRTimelineEntry_s* entry) {
  if (entry->entryKind != IR_ACTIVITY_ENTRY || entry->activityDef == nullptr) return 0.0;
  ExperimentDefinition* experiment = InputReaderExt::Instance()->getExperiment(entry->activityDef->experiment);
  if (experiment == nullptr) return 0.0;
  const TimelineEntryDefinition* activity = experiment->getActivityDefinition(entry->activityDef->activity);
  return activity != nullptr ? activity->getMinimumDuration() : 0.0;
}
}  // namespace

ObservationDefinition::ObservationDefinition(const std::string& value) : TimelineEntryDefinition(value) {}

bool ObservationDefinition::shouldGenerateEvents() const {
  return InputReaderExt::Instance()->getAllowEventDefGeneration();
}

bool ObservationDefinition::finaliseObservation() {
  bool result = true;
  if (shouldGenerateEvents()) {
    const char* mnemonic = CRGetExperimentMnemonic(experiment.c_str());
    std::string name = std::string(mnemonic != nullptr ? mnemonic : "") + "_" + label;
    const size_t affix = std::max(eventStartAffix.size(), eventEndAffix.size());
    if (name.size() + affix >= EVENT_LABEL_LIMIT) {
      name = name.substr(0, EVENT_LABEL_LIMIT - 1 - affix);
      logger.logWarning("Observation label " + name + " exceeds event label limit, event name truncated");
      result = false;
    }
    eventName = name;
    eventStartLabel = name + eventStartAffix;
    eventEndLabel = name + eventEndAffix;
  }
  checkComputedParams();
  checkProfiles();
  return result;
}

void ObservationDefinition::checkComputedParams() {
  for (size_t i = 0; i < computedParams.size(); ++i) {
    const DRComputedParam_t& computed = computedParams[i];
    if (computed.resultIsOperator != 0) {
      if (i == 0)
        logger.logError("Observation " + label + ": First item of the first computed parameter may not be an operator");
    } else if (DRParameterCall_t* target = getParameter(computed.result)) {
      // Marks the parameter as one the observation computes.
      target->cachedComputed = 1;
    } else {
      logger.logError("Computed parameter " + std::string(computed.result) + " does not exist in observation " +
                      label);
    }
    if (computed.operand1IsReal == 0 && !parameterExists(computed.operand1))
      logger.logError("Parameter " + std::string(computed.operand1) +
                      " (used in computed parameter) does not exist in observation " + label);
    if (computed.operand2IsReal == 0 && !parameterExists(computed.operand2))
      logger.logError("Parameter " + std::string(computed.operand2) +
                      " (used in computed parameter) does not exist in observation " + label);
  }
}

void ObservationDefinition::checkProfiles() {
  const std::pair<const std::vector<ProfileDefinition>*, const char*> lists[] = {
      {&powerProfiles, "Power Profile parameter "},
      {&dataRateProfiles, "Data Rate Profile parameter "},
      {&dataVolumeProfiles, "Data Volume Profile parameter "}};
  for (const auto& list : lists)
    for (const ProfileDefinition& profile : *list.first)
      for (const ProfilePair& pair : profile.pairs)
        if (!pair.isNumber && !parameterExists(pair.value.c_str()))
          logger.logError(list.second + pair.value + " does not exist in observation " + label);
}

void ObservationDefinition::calculateMinDuration() {
  const bool startWarningSuppressed = std::fabs(deltaStart) < NO_DELTA;
  bool startWarned = false;
  double latestStart = 0.0;
  for (int i = 0; i < nrOfEntries; ++i) {
    const IRTimelineEntry_s* entry = entries[i];
    if (entry == nullptr || entry->timeKind == IR_EVENT_ENTRY || countsFromEnd(entry)) continue;
    const double t = entryTime(entry) + activityDuration(entry);
    latestStart = std::max(latestStart, t);
    if (t < 0 && std::fabs(t) > std::fabs(deltaStart)) {
      deltaStart = t;
      if (!startWarningSuppressed && !startWarned)
        logger.logWarning("Observation " + label + " of Experiment " + experiment +
                          "  has a timeline action that exceeds the user defined delta start time");
      startWarned = true;
    }
  }
  const bool endWarningSuppressed = std::fabs(deltaEnd) < NO_DELTA;
  bool endWarned = false;
  double earliestEnd = 0.0;
  for (int i = 0; i < nrOfEntries; ++i) {
    const IRTimelineEntry_s* entry = entries[i];
    if (entry == nullptr || !countsFromEnd(entry)) continue;
    const double t = entryTime(entry);
    earliestEnd = std::min(earliestEnd, t);
    if (t > 0 && t > deltaEnd) {
      deltaEnd = t;
      if (!endWarningSuppressed && !endWarned)
        logger.logWarning("Observation " + label + " of Experiment " + experiment +
                          "  has a timeline action that exceeds the user defined delta end time");
      endWarned = true;
    }
  }
  const double content = latestStart + std::fabs(earliestEnd);
  if (userMinimumSet) {
    if (content > userMinimumDuration) {
      logger.logWarning("Observation label " + label +
                        " has an estimated miniumum duration (calculated from content) greater than user specified");
      userMinimumDuration = content;
    }
  } else if (content > minimumDuration) {
    minimumDuration = content;
  }
}

std::map<std::string, YRKValue*> ObservationDefinition::getParameters() const {
  std::map<std::string, YRKValue*> values;
  for (int i = 0; i < nrOfParameters; ++i) {
    const DRParameterCall_t* call = parameters[i];
    if (call == nullptr || call->hasValue == 0 || call->value == nullptr) continue;
    std::unique_ptr<ObsValueImpl> value(new ObsValueImpl());
    YRKValueImpl::setDataValue(*value, *call->value);
    auto placed = values.emplace(call->label, value.get());
    if (placed.second) value.release();
  }
  return values;
}

const ObsPTRSnippet* ObservationDefinition::findSnippet(const std::string& id) const {
  for (const ObsPTRSnippet& snippet : snippets)
    if (snippet.getId() == id) return &snippet;
  return nullptr;
}

}  // namespace yrkng
