/*
 * Carries out mode and module-state changes while the timeline runs, and resets the per-step
 * change data. TEUpdateMode and TEUpdateModuleState validate the labels, record a real change,
 * install the new record, then handle constraints, repeat actions, triggers and data flow. They
 * call each other: with moduleStatesStyle 1 a mode sets its listed module states, with 2 a module
 * state applies the modes whose conditions hold. The shared depth counter bounds this nesting, and
 * TEExecutionState is tested between steps because a nested change may have stopped the run.
 */
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateValues.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Mode and module-state changes during the run, with their change records,
// resource flags, constraints, repeat actions, run-time overrides, plugin
// triggers and data flows.
//
// A change can start a repeat action whose start updates change a state again;
// such chains are followed to TE_MAX_RECURSION_LEVEL nested changes, beyond
// which the cycle is reported and the run stops (a mode or module state that
// keeps switching itself back would otherwise recurse without end).

namespace {

// Shared by mode and module-state changes, so a cycle that alternates between the two is counted
// as well.
int changeDepth = 0;

// Counts one nested change for the life of the object.
class NestedChange {
 public:
  // The destructor lowers the count on every return path, including the early error returns.
  // Copying is disabled because a copy would lower the count without having raised it.
  NestedChange() { ++changeDepth; }
  ~NestedChange() { --changeDepth; }
  NestedChange(const NestedChange&) = delete;
  NestedChange& operator=(const NestedChange&) = delete;
  // The constructor has already counted the current change, so the change that brings the depth up
  // to the limit is itself refused.
  bool tooDeep() const { return changeDepth >= TE_MAX_RECURSION_LEVEL; }
};

// The 0 is the failure result its callers hand straight back.
int reportCycle(const char* experiment, const char* what, const char* target) {
  TEReportError(YRK_SEVERITY_ERROR, "Maximum recursion level exceeded");
  TEReportErrorFormat(YRK_SEVERITY_INFO, "While changing experiment %s %s to %s", experiment, what, target);
  TEReportError(YRK_SEVERITY_INFO, "Either an internal error occurred, or the");
  TEReportError(YRK_SEVERITY_INFO, "mode and module state changes form a cycle");
  return 0;
}

// A trigger number of 0 means that none is defined, and the plugin hook may be unset.
void fire(unsigned trigger, void* record) {
  if (trigger != 0 && YRKNG_PluginAPI != nullptr) YRKNG_PluginAPI(trigger, record);
}

void deactivate(unsigned trigger) {
  if (trigger != 0 && YRKNG_DeactivationPtr != nullptr) YRKNG_DeactivationPtr(trigger, nullptr);
}

// Accepts null because an experiment may have had no earlier mode. The values live in the mode's
// description record, so they would otherwise still be there when the mode is entered again.
void clearModeRunTimeValues(DRMode_t* mode) {
  if (mode == nullptr) return;
  mode->runTimePowerSet = 0;
  mode->runTimePower = 0.0;
  mode->runTimeDataRateSet = 0;
  mode->runTimeDataRate = 0.0;
  TEFreeTable(mode->runTimeFlowOverride, mode->nrOfRunTimeFlowOverrides, TEFreeBlock<TERunTimeFlowOverride_t>);
}

void clearModuleRunTimeValues(TEModule_t* module) {
  module->runTimePowerSet = 0;
  module->runTimePower = 0.0;
  module->runTimeDataRateSet = 0;
  module->runTimeDataRate = 0.0;
  TEFreeTable(module->runTimeFlowOverride, module->nrOfRunTimeFlowOverrides, TEFreeBlock<TERunTimeFlowOverride_t>);
}

// Must run before the new mode is installed, since the from label is read from the experiment. If
// memory runs out the record is dropped, but the change itself continues.
void recordModeChange(const TEExperiment_t* experiment, const char* toMode, int source) {
  TEModeChange_t* record = TE_NEW(TEModeChange_t);
  if (record == nullptr) return;
  if (!TE_APPEND(TEModeChange, TENrOfModeChanges, record)) {
    TEFreeMemory(record);
    return;
  }
  YRKSafeStrCopy(record->experiment, sizeof record->experiment, experiment->label);
  YRKSafeStrCopy(record->fromMode, sizeof record->fromMode, experiment->modeLabel);
  YRKSafeStrCopy(record->toMode, sizeof record->toMode, toMode);
  record->source = source;
}

void recordModuleStateChange(const TEExperiment_t* experiment, const TEModule_t* module, const char* toState,
                             int source) {
  TEModuleStateChange_t* record = TE_NEW(TEModuleStateChange_t);
  if (record == nullptr) return;
  if (!TE_APPEND(TEModuleStateChange, TENrOfModuleStateChanges, record)) {
    TEFreeMemory(record);
    return;
  }
  YRKSafeStrCopy(record->experiment, sizeof record->experiment, experiment->label);
  YRKSafeStrCopy(record->module, sizeof record->module, module->label);
  YRKSafeStrCopy(record->fromState, sizeof record->fromState, module->stateLabel);
  YRKSafeStrCopy(record->toState, sizeof record->toState, toState);
  record->source = source;
}

// A clock that was at state 0 starts from zero, and state 1 restarts it in any case. With another
// non-zero state following a non-zero one, the elapsed time is kept.
void setClock(TEExperiment_t* experiment, const DRMode_t* mode) {
  if (experiment->clockState == 0) experiment->clockTime = 0.0;
  experiment->clockState = mode->internalClock;
  if (experiment->clockState == 1) experiment->clockTime = 0.0;
}

void applyHoldingMode(TEExperiment_t* experiment, DRMode_t* mode, void*) {
  TEUpdateMode(experiment->label, mode->label, "MS condition", TE_CHANGE_BY_STATE);
}

void modeTriggers(DRMode_t* oldMode, DRMode_t* newMode) {
  fire(newMode->entryTrigger, newMode);
  if (oldMode == nullptr) return;
  fire(oldMode->exitTrigger, newMode);
  deactivate(oldMode->cyclicTrigger);
  // The transition trigger fires only if the mode being left names the new one as its target.
  if (YRKCompareLabels(oldMode->transitionTarget, newMode->label) != 0) fire(oldMode->transitionTrigger, newMode);
}

void stateTriggers(DRModuleState_t* oldState, DRModuleState_t* newState) {
  fire(newState->entryTrigger, newState);
  if (oldState == nullptr) return;
  fire(oldState->exitTrigger, oldState);
  deactivate(oldState->cyclicTrigger);
  if (YRKCompareLabels(oldState->transitionTarget, newState->label) != 0) fire(oldState->transitionTrigger, newState);
}

// Does the work of a real state change; the caller has already found the labels to differ. Returns
// 0 when the change could not be completed.
int changeModuleState(TEExperiment_t* experiment, TEModule_t* module, DRModuleState_t* state, const char* who,
                      int source) {
  if (module->stateSetByMode == TE_CHANGE_BY_STATE)
    TEReportConflictFormat(experiment->label, "UPDATE_MS_MODE", "MODE_MS", 2, 0, "%s updating %s %s overwrites mode",
                           who, module->label, state->label);
  // The old state and the change record are taken first, because the resource update below
  // installs the new state.
  DRModuleState_t* oldState = module->state;
  recordModuleStateChange(experiment, module, state->label, source);
  if (TEUpdateModuleStateResources(experiment, module, state, 1, 1) == 0) return 0;
  if (!TEResolveConstraints(experiment->label, state->constraint, state->nrOfConstraints, module->stateConstraints,
                            module->nrOfStateConstraints, 2016))
    return 0;
  if (module->stateAction != TE_NONE) TEStopAction(module->stateAction);
  // Stopping the old action may have ended the run, in which case no new action is started and no
  // trigger fires.
  if (TEExecutionState == TE_STATE_STOPPED) return 0;
  TEStartRepeatAction(module, experiment->label);
  clearModuleRunTimeValues(module);
  stateTriggers(oldState, state);
  return 1;
}

}  // namespace

int TEUpdateMode(const char* experimentLabel, const char* modeLabel, const char* who, int source,
                 const TETimelinePlace_t* place) {
  DRMode_t* mode = DRGetModeL(experimentLabel, modeLabel);
  if (mode == nullptr) return TEReportInternalError(2010);
  const int e = TEGetExperimentID(experimentLabel);
  if (e < 0) return TEReportInternalError(2011);
  // Counts this change until the function returns, so changes started from within it see a greater
  // depth.
  NestedChange nested;
  if (nested.tooDeep()) return reportCycle(experimentLabel, "mode", modeLabel);
  TEExperiment_t* experiment = TEExperiment[e];
  // Only a different label counts as a change to report and record. Entering the same mode again
  // still goes through the rest: clock, constraints, module states and triggers.
  if (YRKCompareLabels(experiment->modeLabel, mode->label) == 0) {
    if (experiment->modeFromStates == TE_CHANGE_BY_STATE)
      TEReportConflictFormat(experiment->label, "UPDATE_MODE_MS", "MODE_MS", 2, 0, "%s updating %s overwrites MS condition",
                             who, mode->label);
    experiment->changes.modeChanged = 1;
    experiment->changes.resourcesChanged = 1;
    recordModeChange(experiment, mode->label, source);
  }
  // Looked up before TESetModeRecord replaces the label; an empty label means that there was no
  // mode yet.
  DRMode_t* oldMode = experiment->modeLabel[0] != '\0' ? DRGetModeL(experimentLabel, experiment->modeLabel) : nullptr;
  // The power parameter's errors are reported and the change goes on.
  TESetModeRecord(experiment, mode);
  experiment->modeFromStates = source;
  if (place != nullptr) {
    experiment->modePlace = *place;
  } else {
    TESetTimelinePlace(&experiment->modePlace, nullptr);
  }
  setClock(experiment, mode);
  TESetPIDEnableFlags(mode);
  if (!TEResolveConstraints(experiment->label, mode->constraint, mode->nrOfConstraints, experiment->modeConstraints,
                            experiment->nrOfModeConstraints, 2012))
    return 0;
  if (CRDetailLevel != 0 && experiment->description->moduleStatesStyle == 1) {
    // The marks of the earlier mode are reset first, as changeModuleState reads them to report
    // that a state set by a mode is being overwritten.
    for (int m = 0; m < experiment->nrOfModules; ++m) experiment->modules[m]->stateSetByMode = 0;
    // A listed state that fails does not end the loop; only a stopped run does.
    for (int i = 0; i < mode->nrOfModuleStates && TEExecutionState != TE_STATE_STOPPED; ++i)
      TEUpdateModuleState(experimentLabel, mode->moduleState[i]->module, mode->moduleState[i]->moduleState, mode->label,
                          TE_CHANGE_BY_STATE);
  }
  if (TEExecutionState == TE_STATE_STOPPED) return 0;
  clearModeRunTimeValues(mode);
  // When the mode is entered again both pointers are the same record, which has just been cleared.
  if (oldMode != mode) clearModeRunTimeValues(oldMode);
  modeTriggers(oldMode, mode);
  if (TEUpdateExpFlowData(e) != 0) return 1;
  return TEReportInternalError(2131);
}

int TEUpdateModuleState(const char* experimentLabel, const char* moduleLabel, const char* stateLabel, const char* who,
                        int source) {
  DRModuleState_t* state = DRGetModuleStateL(experimentLabel, moduleLabel, stateLabel);
  if (state == nullptr) return TEReportInternalError(2013);
  const int e = TEGetExperimentID(experimentLabel);
  if (e < 0) return TEReportInternalError(2014);
  const int m = TEGetModuleID(experimentLabel, moduleLabel);
  if (m < 0) return TEReportInternalError(2015);
  NestedChange nested;
  if (nested.tooDeep()) return reportCycle(experimentLabel, moduleLabel, stateLabel);
  TEExperiment_t* experiment = TEExperiment[e];
  TEModule_t* module = experiment->modules[m];
  // Unlike a repeated mode, a repeated module state skips the change work, so no record is made
  // and no trigger fires. Its source mark and the mode conditions are still brought up to date.
  if (YRKCompareLabels(module->stateLabel, state->label) == 0 &&
      changeModuleState(experiment, module, state, who, source) == 0)
    return 0;
  module->stateSetByMode = source;
  if (experiment->description->moduleStatesStyle == 2) {
    // Clearing the mark first keeps the first mode applied below from being reported as
    // overwriting a condition. If a second, different mode also holds, it finds the mark set again
    // and the conflict is reported.
    experiment->modeFromStates = TE_CHANGE_DIRECT;
    TEForEachHoldingMode(experiment, applyHoldingMode, nullptr);
    if (TEExecutionState == TE_STATE_STOPPED) return 0;
  }
  if (TEUpdateExpFlowData(e) != 0) return 1;
  return TEReportInternalError(2039);
}

void TEResetModeChanges() { TEFreeTable(TEModeChange, TENrOfModeChanges, TEFreeBlock<TEModeChange_t>); }

void TEResetModuleStateChanges() {
  TEFreeTable(TEModuleStateChange, TENrOfModuleStateChanges, TEFreeBlock<TEModuleStateChange_t>);
}

// Drops the transfers, the requests and each experiment's volume records together with the stores'
// incoming amounts, so that none of them is carried over without the others.
void TEResetDataTransfers() {
  TEFreeTable(TEDataTransfer, TENrOfDataTransfers, TEFreeBlock<TEDataTransfer_t>);
  TEFreeTable(TEDataTransferRequest, TENrOfDataTransferRequests, TEFreeBlock<TEDataTransferRequest_t>);
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    TEFreeTable(experiment->dataVolumes, experiment->nrOfDataVolumes, TEFreeBlock<TEDataVolume_t>);
    for (int s = 0; s < experiment->nrOfDataStores; ++s) experiment->dataStores[s]->transferredIn = 0.0;
  }
}

void TEResetExperimentChanges() {
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment[e]->ratesChanged = 0;
    // Assigning a value-initialised record clears each of its flags, including ones added to the
    // type later.
    TEExperiment[e]->changes = TEStepChanges_t{};
  }
}

void TEResetAvailableResources() {
  TEAvailablePower = 0.0;
  TEAvailableDownlink = 0.0;
}
