#include "YRK/YRKNG/src/CommandGeneration/ActivityInstance.h"

#include <stdexcept>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryDefinition.h"

namespace yrkng {

namespace {
// Activities expand from this level on.
const CGExpLevel_t ACTIVITY_LEVEL = 2;
}  // namespace

ActivityInstance::ActivityInstance(IRTimelineEntry_s* entry) : TimelineEntryInstance(entry, ACTIVITY_INSTANCE) {}

ActivityInstance::ActivityInstance(const std::string& experiment, const std::string& activity)
    : TimelineEntryInstance(ACTIVITY_INSTANCE), experimentLabel(experiment), activityLabel(activity) {}

ActivityInstance::ActivityInstance(const ActivityInstance& other) : TimelineEntryInstance(other) {}

ITimelineInstance* ActivityInstance::clone() const { return new ActivityInstance(*this); }

double ActivityInstance::getDuration() const {
  return definition != nullptr ? definition->getMinimumDuration() : 0.0;
}

std::string ActivityInstance::getExperimentLabel() const {
  const IRActivityDef_t* activity = getActivityDefinition();
  return activity != nullptr ? activity->experiment : "";
}

std::string ActivityInstance::getInstanceLabel() const {
  const IRActivityDef_t* activity = getActivityDefinition();
  return activity != nullptr ? activity->activity : "";
}

DRParameterCall_t*** ActivityInstance::getInstanceParameters() {
  IRActivityDef_t* activity = getActivityDefinition();
  return activity != nullptr ? &activity->parameter : TimelineEntryInstance::getInstanceParameters();
}

int* ActivityInstance::getNrOfInstanceParameters() {
  IRActivityDef_t* activity = getActivityDefinition();
  return activity != nullptr ? &activity->nrOfParameters : TimelineEntryInstance::getNrOfInstanceParameters();
}

void ActivityInstance::init() {
  if (record == nullptr) createTimelineInstance(experimentLabel, activityLabel);
  setTimelineDefinition();
  updateParameters();
}

void ActivityInstance::createTimelineInstance(const std::string& experiment, const std::string& activity) {
  TimelineEntryInstance::createTimelineInstance();
  if (record == nullptr) throw std::runtime_error("Out of memory creating activity " + activity);
  record->timeKind = IR_TIME_ENTRY;
  record->entryKind = IR_ACTIVITY_ENTRY;
  record->activityDef = static_cast<IRActivityDef_t*>(IR_ALLOCATE(sizeof(IRActivityDef_t)));
  if (record->activityDef == nullptr) throw std::runtime_error("Out of memory creating activity " + activity);
  IRActivityDef_t* def = record->activityDef;
  IRinitActivityDef(def);
  YRKSafeStrCopy(def->experiment, sizeof def->experiment, experiment.c_str());
  YRKSafeStrCopy(def->activity, sizeof def->activity, activity.c_str());
  setTimelineDefinition();
  if (definition == nullptr)
    throw std::runtime_error("Could not find activity " + activity + " in experiment " + experiment);
}

void ActivityInstance::setTimelineDefinition() {
  const IRActivityDef_t* activity = getActivityDefinition();
  if (activity == nullptr) return;
  ExperimentDefinition* experiment = InputReaderExt::Instance()->getExperiment(activity->experiment);
  if (experiment != nullptr) definition = experiment->getActivityDefinition(activity->activity);
}

void ActivityInstance::expand(ITimeline* timeline, const CGExpLevel_t& level) {
  IRActivityDef_t* activity = getActivityDefinition();
  if (activity == nullptr || activity->isExpanded != 0 || level < ACTIVITY_LEVEL) return;
  const std::string plugin = definition != nullptr ? definition->getTimelinePlugin() : "";
  // A refusal of the plugin leaves by exception before anything is added, so
  // the activity stays unexpanded.
  if (!plugin.empty()) InputReaderExt::Instance()->modifyExpTimeline(getExperimentLabel(), plugin, timeline, this);
  TimelineEntryInstance::expand(timeline, level);
  activity->isExpanded = 1;
}

}  // namespace yrkng
