#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// The driver: the executor's lifecycle and the fixed order of each step.

namespace {

void resetStepChanges() {
  TEResetModeChanges();
  TEResetModuleStateChanges();
  TEResetActionChanges();
  TEResetStateParamChanges();
  TEResetExperimentChanges();
  TEResetDataStoreChanges();
}

void resetAllChanges() {
  TEResetModeChanges();
  TEResetModuleStateChanges();
  TEResetDataTransfers();
  TEResetActionChanges();
  TEResetStateParamChanges();
  TEResetExperimentChanges();
  TEResetDataStoreChanges();
  TEResetAvailableResources();
}

bool stopped() { return TEExecutionState == TE_STATE_STOPPED; }

}  // namespace

void TimelineExecutorInitialise() {
  TENrOfDirectErrors = 0;
  TEExecutionState = TE_STATE_NOT_INITIALISED;
  TECreateConstraints();
  if (!stopped()) TECreateActions();
  if (!stopped()) TECreateStates();
  TEResetConflicts();
  TEResetConflictSeverity();
  if (!stopped()) TEInitialiseConstraints();
  if (!stopped()) TEInitialiseActions();
  if (!stopped()) TEInitialiseStates();
  if (!stopped()) TETimelineInitialise();
  resetAllChanges();
  // Each run's start is reported, the first of a state set at the start too.
  if (!stopped()) TERecordInitialStarts();
  if (!stopped()) TEExecutionState = TE_STATE_INITIALISED;
}

void TimelineExecutorTimeStepPreReset() {
  TENrOfDirectErrors = 0;
  if (TEExecutionState != TE_STATE_INITIALISED) TEResetConflicts();
  TEResetDataTransfers();
  TEResetAvailableResources();
}

void TimelineExecutorTimeStepResetChanges() { resetStepChanges(); }

void TimelineExecutorTimeStepReset() {
  TimelineExecutorTimeStepPreReset();
  resetStepChanges();
}

void TimelineExecutorTimeStep() {
  TETimelineTimeUpdate();
  TEResetActionTimeStep();
  TEUpdateAllActions();
  if (yrkngFunctionPtr != nullptr) yrkngFunctionPtr(2);
  TETimelineTimeStep();
  if (yrkngFunctionPtr != nullptr) yrkngFunctionPtr(3);
  if (stopped()) return;
  TECheckFOVStates();
  TEComputeResources();
}

void TimelineExecutorFinish() {
  TEResetConflicts();
  TETimelineTimeFinish();
}

void TimelineExecutorCleanup() {
  TENrOfDirectErrors = 0;
  TETimelineCleanup(TEExecutionState != TE_STATE_STOPPED ? 1 : 0);
  resetAllChanges();
  TECleanupConstraints();
  TECleanupActions();
  TECleanupStates();
  TEResetConflicts();
  // The next run's driver gives its own step length.
  TEStepLength = 0.0;
  TEExecutionState = TE_STATE_NOT_INITIALISED;
}
