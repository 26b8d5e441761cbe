#pragma once

#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

class ActivityDefinition;
class ExperimentDefinition;
class ObservationDefinition;

// Answers the input reader's cross-check hooks from the next-generation
// definitions: observation and activity statements of instrument timelines,
// and parameter values naming a parameter of the observation or activity whose
// timeline block is being read. It only answers; the input reader reports.
class IRCrossCheckerExt : public Singleton<IRCrossCheckerExt> {
 public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::IRCrossCheckerExt;

  // 1 when the experiment has that observation and, with a parameter name,
  // the observation has that parameter (exact names); 0 otherwise. A
  // parameter check makes the observation the one parameter values are
  // compared with.
  int CrossCheckObservation(char* experiment, const char* observation, char* parameter);
  static int CrossCheckActivity(char* experiment, const char* activity);
  int CheckActivityParameter(char* value) const;
  int CheckObservationParameter(char* value) const;
  // The activity's own name of that parameter, or null. The activity whose
  // block is being read stays the one parameter values are compared with.
  const char* getActivityParameter(char* experiment, const char* activity, char* parameter);

  void setExperiment(ExperimentDefinition* definition) { experiment = definition; }
  void setActivity(ActivityDefinition* definition) { activity = definition; }
  void setObservation(ObservationDefinition* definition) { observation = definition; }
  ExperimentDefinition* getExperiment() const { return experiment; }
  ActivityDefinition* getActivity() const { return activity; }
  ObservationDefinition* getObservation() const { return observation; }

 private:
  ExperimentDefinition* experiment = nullptr;
  ActivityDefinition* activity = nullptr;
  ObservationDefinition* observation = nullptr;
};

}  // namespace yrkng

// The five hooks the input-reader extension installs in the input reader.
int YRKNG_CrossCheckObservation(char* experiment, char* observation, char* parameter);
int YRKNG_CrossCheckActivity(char* experiment, char* activity);
int YRKNG_CheckActivityParameter(char* value);
int YRKNG_CheckObservationParameter(char* value);
const void* YRKNG_GetActivityParameter(char* experiment, char* activity, char* parameter);
