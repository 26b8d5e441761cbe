#include "CommandGenerationFixture.h"

#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "tests/YRK/support/InputRecords.h"
#include "tests/YRK/support/ErrorText.h"

IRTimelineEntry_s* CommandGenerationFixture::modeEntry(const char* mode, double time, bool fromEnd) {
  IRTimelineEntry_s* entry = yrk_test::zeroed<IRTimelineEntry_s>();
  entry->entryKind = IR_ACTION_ENTRY;
  entry->timeKind = fromEnd ? IR_TAG_TIME_ENTRY : IR_TIME_ENTRY;
  entry->relativeToEnd = fromEnd ? 1 : 0;
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, time);
  IRActionDef_t* action = yrk_test::zeroed<IRActionDef_t>();
  std::snprintf(action->experiment, sizeof action->experiment, "CAM");
  action->hasMode = 1;
  action->mode = IR_COPY_LABEL(mode);
  entry->actionDef = action;
  return entry;
}

IRTimelineEntry_s* CommandGenerationFixture::observationEntry(const char* experiment, const char* observation,
                                                             double time) {
  IRTimelineEntry_s* entry = yrk_test::zeroed<IRTimelineEntry_s>();
  entry->entryKind = IR_OBSERVATION_ENTRY;
  entry->timeKind = IR_TIME_ENTRY;
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, time);
  entry->observationDef = IRCreateNewObsDefinition();
  YRKSafeStrCopy(entry->observationDef->experiment, IR_LABEL_SIZE, experiment);
  YRKSafeStrCopy(entry->observationDef->observation, IR_LABEL_SIZE, observation);
  entry->observationDef->duration = 60;
  return entry;
}

yrkng::ObservationDefinition* CommandGenerationFixture::define(
    const std::string& label, std::vector<IRTimelineEntry_s*> entries,
    const std::vector<std::pair<std::string, std::string>>& parameters, const std::string& experiment) {
  auto* definition = new yrkng::ObservationDefinition(label);
  definition->setExperiment(experiment);
  auto** list = static_cast<IRTimelineEntry_s**>(IR_ALLOCATE(sizeof(IRTimelineEntry_s*) * (entries.size() + 1)));
  for (size_t i = 0; i < entries.size(); ++i) list[i] = entries[i];
  definition->setTimelineEntries(static_cast<int>(entries.size()), list);
  auto** calls =
      static_cast<DRParameterCall_t**>(IR_ALLOCATE(sizeof(DRParameterCall_t*) * (parameters.size() + 1)));
  for (size_t i = 0; i < parameters.size(); ++i)
    calls[i] = yrk_test::parameterCall(parameters[i].first.c_str(), parameters[i].second.c_str(), nullptr);
  definition->setParameters(calls, static_cast<int>(parameters.size()));
  return definition;
}

yrkng::ObservationDefinition* CommandGenerationFixture::install(yrkng::ObservationDefinition* definition) {
  EXPECT_TRUE(extension()->addObservationEntry(definition));
  extension()->computeMinimumDurations();
  return definition;
}

std::string CommandGenerationFixture::joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\n";
  return all;
}

void CommandGenerationFixture::expand(yrkng::CGExpLevel_t level) {
  extension()->expansionLevel = level;
  extension()->expand();
}

std::vector<std::string> CommandGenerationFixture::expanded() {
  std::vector<std::string> lines;
  for (yrkng::TimelineEntryInstance* instance : extension()->getExpandedTimeline().getInstances())
    lines.push_back(std::to_string(static_cast<long>(instance->getExecutionTime() - IRGetTimelineRefDate())) + " " +
                    std::to_string(instance->getInstanceType()) + " " + instance->getInstanceLabel());
  return lines;
}

std::vector<std::string> CommandGenerationFixture::coreTimeline() {
  std::vector<std::string> lines;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntries()[i];
    char time[64];
    if (entry->timeEntry != nullptr && entry->timeKind == IR_TIME_ENTRY) {
      std::snprintf(time, sizeof time, "%g", entry->timeEntry->time);
    } else {
      std::snprintf(time, sizeof time, "%s?", entry->eventEntry != nullptr ? entry->eventEntry->eventLabel : "");
    }
    std::string line = time;
    if (entry->actionDef != nullptr) {
      line += std::string(" ") + entry->actionDef->experiment;
      if (entry->actionDef->hasMode != 0) line += std::string(" ") + entry->actionDef->mode;
    }
    if (entry->observationDef != nullptr)
      line += std::string(" ") + entry->observationDef->experiment +
              (entry->observationDef->isEnd != 0 ? " OBS_END " : " OBS_START ") + entry->observationDef->observation;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> CommandGenerationFixture::coreEntries(bool values) {
  std::vector<std::string> lines;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntries()[i];
    char time[32];
    std::snprintf(time, sizeof time, "%g", entry->timeEntry != nullptr ? entry->timeEntry->time : -1.0);
    std::string line = time;
    if (const IRActionDef_t* action = entry->actionDef) {
      line += std::string(" ") + action->experiment;
      if (action->hasMode != 0) line += std::string(" ") + action->mode;
      if (action->hasActionCall != 0 && !values) line += std::string(" ") + action->actionCall->label;
      if (action->hasActionCall != 0 && values) {
        const DRActionCall_t* call = action->actionCall;
        line += std::string(" ") + call->label + "(";
        for (int p = 0; p < call->nrOfParameters; ++p)
          line += std::string(p > 0 ? " " : "") + call->parameter[p]->label + "=" +
                  (call->parameter[p]->hasValue != 0 ? call->parameter[p]->value->text : "");
        line += ")";
      }
    }
    if (const IRObservationDef_t* observation = entry->observationDef)
      line += std::string(" ") + observation->experiment + (observation->isEnd != 0 ? " OBS_END " : " OBS_START ") +
              observation->observation;
    if (const IRActivityDef_t* activity = entry->activityDef)
      line += std::string(" ") + activity->experiment + " ACTIVITY " + activity->activity;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> CommandGenerationFixture::messagesOf(const YRKErrorBuffer_t& buffer) {
  std::vector<std::string> texts;
  for (int i = 0; i < buffer.nrOfMessages; ++i) texts.push_back(yrk_test::textWithoutOwnPlace(buffer.message[i]));
  return texts;
}

bool CommandGenerationFixture::holds(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& candidate : texts)
    if (candidate.find(text) != std::string::npos) return true;
  return false;
}
