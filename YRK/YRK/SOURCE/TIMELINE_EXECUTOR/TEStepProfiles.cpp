#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceValues.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// A profile point is reached up to 1e-6 s before its time, so that a step
// landing on the point by a rounding error of the date arithmetic takes it.

namespace {

constexpr double kPointTolerance = 1e-6;

enum ProfileState { kNotStarted = 0, kBeforeFirstPoint = 1, kRunning = 2, kFinished = 3 };

}  // namespace

bool TEUpdateTrackedValue(TETrackedValue_t* tracked, YRKBool_t present, double value) {
  tracked->changed = 0;
  if (tracked->present != 0) {
    if (present == 0) {
      tracked->present = 0;
      tracked->changed = 1;
    } else if (!(value == tracked->value)) {  // a NaN on either side differs
      tracked->value = value;
      tracked->changed = 1;
    }
  } else if (present != 0) {
    tracked->value = value;
    tracked->present = 1;
    tracked->changed = 1;
  }
  return tracked->changed != 0;
}

double TECheckStateValue(TETrackedValue_t* tracked, YRKBool_t present, double value) {
  TEUpdateTrackedValue(tracked, present, value);
  return value;
}

bool TEEvaluateStepProfile(TEStepProfile_t* profile, double relativeTime) {
  if (profile->active == 0 || profile->state == kFinished) return false;
  if (profile->state == kNotStarted) profile->nextPoint = 0;
  const double elapsed = relativeTime - profile->startTime;
  while (profile->nextPoint < profile->nrOfPoints &&
         !(elapsed < profile->points[profile->nextPoint]->timeOffset - kPointTolerance))
    ++profile->nextPoint;
  const int reached = profile->nextPoint;
  if (reached > 0) {
    profile->state = reached == profile->nrOfPoints ? kFinished : kRunning;
    return TEUpdateTrackedValue(&profile->tracked, 1, profile->points[reached - 1]->value);
  }
  if (profile->state == kNotStarted) profile->state = profile->nrOfPoints == 0 ? kFinished : kBeforeFirstPoint;
  const bool present = profile->hasInitialValue != 0;
  return TEUpdateTrackedValue(&profile->tracked, present ? 1 : 0, present ? profile->initialValue : 0.0);
}

double TEProfileTime() { return TECurrentDateTime - IRGetTimelineRefDate(); }

void TECheckExpProfiles(TEExperiment_t* experiment) {
  const double time = TEProfileTime();
  YRKBool_t& totals = experiment->changes.totalsChanged;
  YRKBool_t& modelling = experiment->changes.modellingChanged;
  if (TEEvaluateStepProfile(&experiment->powerProfile, time)) totals = 1;
  if (TEEvaluateStepProfile(&experiment->dataRateProfile, time)) totals = 1;
  if (experiment->flowDefsHaveProfiles != 0)
    for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d)
      if (TEEvaluateStepProfile(&experiment->dataFlowDefs[d]->dataRateProfile, time)) totals = 1;
  if (CRDetailLevel == 0 || experiment->modulesHaveProfiles == 0) return;
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    TEModule_t* module = experiment->modules[m];
    if (TEEvaluateStepProfile(&module->powerProfile, time)) modelling = 1;
    if (TEEvaluateStepProfile(&module->dataRateProfile, time)) modelling = 1;
  }
}

void TECheckPIDProfiles() {
  if (TEHasActivePIDProfiles != 1) return;
  const double time = TEProfileTime();
  for (int p = 0; p < TENrOfPIDs; ++p) {
    TEPID_t* pid = TEPID[p];
    if (pid->dataRateProfile.active != 0 && TEEvaluateStepProfile(&pid->dataRateProfile, time))
      TEExperiment[pid->experiment]->changes.pidTotalsChanged = 1;
  }
}
