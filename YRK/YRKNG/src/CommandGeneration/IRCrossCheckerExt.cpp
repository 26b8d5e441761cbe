#include "YRK/YRKNG/src/CommandGeneration/IRCrossCheckerExt.h"

#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"

namespace yrkng {

namespace {
int hasParameter(const TimelineEntryDefinition* definition, const char* name) {
  return definition != nullptr && name != nullptr && definition->getParameter(name) != nullptr ? 1 : 0;
}
}  // namespace

int IRCrossCheckerExt::CrossCheckObservation(char* experimentLabel, const char* observationLabel, char* parameter) {
  experiment = InputReaderExt::Instance()->getExperiment(experimentLabel);
  if (experiment == nullptr || observationLabel == nullptr) return 0;
  ObservationDefinition* definition = experiment->getObservationDefinition(observationLabel);
  if (definition == nullptr) return 0;
  if (parameter == nullptr) return 1;
  observation = definition;
  return hasParameter(definition, parameter);
}

int IRCrossCheckerExt::CrossCheckActivity(char* experimentLabel, const char* activityLabel) {
  const ExperimentDefinition* found = InputReaderExt::Instance()->getExperiment(experimentLabel);
  return found != nullptr && activityLabel != nullptr && found->getActivityDefinition(activityLabel) != nullptr ? 1 : 0;
}

int IRCrossCheckerExt::CheckActivityParameter(char* value) const { return hasParameter(activity, value); }

int IRCrossCheckerExt::CheckObservationParameter(char* value) const { return hasParameter(observation, value); }

const char* IRCrossCheckerExt::getActivityParameter(char* experimentLabel, const char* activityLabel,
                                                    char* parameter) {
  // An activity statement inside an activity's own block must not end the
  // acceptance of that activity's parameter names for the rest of the block.
  ActivityDefinition* reading = activity;
  const char* name = nullptr;
  experiment = InputReaderExt::Instance()->getExperiment(experimentLabel);
  if (experiment != nullptr && activityLabel != nullptr) {
    const ActivityDefinition* called = experiment->getActivityDefinition(activityLabel);
    const DRParameterCall_t* call = called != nullptr && parameter != nullptr ? called->getParameter(parameter) : nullptr;
    if (call != nullptr) name = call->label;
  }
  experiment = nullptr;
  activity = reading;
  return name;
}

}  // namespace yrkng

using yrkng::IRCrossCheckerExt;

int YRKNG_CrossCheckObservation(char* experiment, char* observation, char* parameter) {
  return IRCrossCheckerExt::Instance()->CrossCheckObservation(experiment, observation, parameter);
}

int YRKNG_CrossCheckActivity(char* experiment, char* activity) {
  IRCrossCheckerExt::Instance();
  return IRCrossCheckerExt::CrossCheckActivity(experiment, activity);
}

int YRKNG_CheckActivityParameter(char* value) { return IRCrossCheckerExt::Instance()->CheckActivityParameter(value); }

int YRKNG_CheckObservationParameter(char* value) {
  return IRCrossCheckerExt::Instance()->CheckObservationParameter(value);
}

const void* YRKNG_GetActivityParameter(char* experiment, char* activity, char* parameter) {
  return IRCrossCheckerExt::Instance()->getActivityParameter(experiment, activity, parameter);
}
