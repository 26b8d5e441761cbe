#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// The end of an action (its data volumes, store resets, ready updates and
// follow-ups), repetitions, stop and cancel.

namespace {

void fire(unsigned trigger, void* record) {
  if (trigger != 0 && YRKNG_PluginAPI != nullptr) YRKNG_PluginAPI(trigger, record);
}

// The flow data a route of the action's experiment leads to.
const TEFlowData_t* routeData(const TESourceFlow_t& flow, const TEExperiment_t* experiment) {
  if (flow.kind == TE_SOURCE_EXPLICIT) return flow.data;
  if (flow.flowDefIndex < 0 || flow.flowDefIndex >= experiment->nrOfDataFlowDefs) return nullptr;
  return &experiment->dataFlowDefs[flow.flowDefIndex]->target;
}

bool coveredByPIDVolume(const TEAction_t* action, int pid) {
  for (int v = 0; v < action->nrOfStartPIDVolumes; ++v)
    if (action->startPIDVolumes[v]->pid == pid) return true;
  return false;
}

void addDataVolumes(TEAction_t* action, int id) {
  const TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  const TEFlowData_t* target = routeData(action->nominalFlow, experiment);
  const bool resets =
      target != nullptr && (target->flowType == DR_DATAFLOW_RESET || target->flowType == DR_DATAFLOW_RESET_DS);
  for (int v = 0; v < action->nrOfDataVolumeValues; ++v) {
    const TEFlowValue_t* value = action->dataVolumeValues[v];
    const double volume = value->definition->rate[0];
    if (volume == 0.0) continue;
    if (value->definition->flowType == DR_FLOW_VALUE_DEFAULT &&
        (action->volumeOverride.overridden != 0 || action->dataVolume[0] != 0.0 || resets))
      continue;
    const bool throughPID = value->definition->flowType == DR_FLOW_VALUE_TO_PID ||
                            value->definition->flowType == DR_FLOW_VALUE_LOCAL_TO_PID;
    if (throughPID && coveredByPIDVolume(action, value->definition->targetPID)) continue;
    TEAddDataVolume(id, &value->target, volume);
  }
  const double volume = action->volumeOverride.overridden != 0 ? action->volumeOverride.value : action->dataVolume[0];
  if (volume != 0.0)
    TEAddDataVolume(id, volume > 0.0 ? &action->defaultUpload.value.target : &action->defaultDownload.value.target,
                    volume);
  const bool compressed = action->compression != 0.0 && action->compression != 1.0;
  for (int v = 0; v < action->nrOfStartFlowVolumes; ++v) {
    const TEFlowVolume_t* entry = action->startFlowVolumes[v];
    if (entry->experiment < 0 || entry->experiment >= TENrOfExperiments) continue;
    TEExperiment_t* owner = TEExperiment[entry->experiment];
    if (entry->flowDefIndex < 0 || entry->flowDefIndex >= owner->nrOfDataFlowDefs) continue;
    TEDataFlowDef_t* definition = owner->dataFlowDefs[entry->flowDefIndex];
    TEAddFlowDataVolume(entry->experiment, &definition->target, definition, compressed ? 1 : 0, entry->volume,
                        compressed ? action->compression : 0.0);
  }
}

void emptyStore(TEDataStore_t* store) {
  store->resources.value[TE_RES_MEMORY] = 0.0;
  store->full = 0;
  TEFreeTable(store->latencyItems, store->nrOfLatencyItems, TEFreeBlock<TELatencyItem_t>);
  store->firstItem = -1;
}

void resetStores(const TEAction_t* action) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  const TEFlowData_t* target = routeData(action->nominalFlow, experiment);
  if (target == nullptr) return;
  if (target->flowType == DR_DATAFLOW_RESET_DS) {
    if (target->experiment >= 0 && target->experiment < TENrOfExperiments && target->dataStore >= 0 &&
        target->dataStore < TEExperiment[target->experiment]->nrOfDataStores)
      emptyStore(TEExperiment[target->experiment]->dataStores[target->dataStore]);
  } else if (target->flowType == DR_DATAFLOW_RESET) {
    if (experiment->nrOfDataStores == 0) experiment->resources.value[TE_RES_MEMORY] = 0.0;
    for (int s = 0; s < experiment->nrOfDataStores; ++s) emptyStore(experiment->dataStores[s]);
  }
}

bool removeFromParentRunList(TEAction_t* parent, int id) {
  for (int r = 0; r < parent->nrOfRunEntries; ++r) {
    if (parent->runList[r].actionIndex != id || parent->runList[r].started == 0) continue;
    for (int s = r + 1; s < parent->nrOfRunEntries; ++s) parent->runList[s - 1] = parent->runList[s];
    --parent->nrOfRunEntries;
    return true;
  }
  return false;
}

// A module-state repeat action starts again as soon as it ends: planned at
// the planned end of the run before, so that the runs follow each other as
// planned instead of each starting at the step where the one before took
// effect. A run planned to end within this step ends and starts the next
// within it, as a repetition does, however many the step holds. A run with
// no planned length would restart within the step without end: it starts
// now and is checked only at the next step, so that it runs once per step.
// So does a run once the restarts within one step run too deep, which only a
// run far shorter than the step reaches.
int restartRepeatAction(TEAction_t* action, int id, int depth) {
  const bool empty = action->plannedRunEnd - action->plannedStart < TEStepTolerance();
  const bool defer = empty || depth >= TE_MAX_RECURSION_LEVEL / 2;
  const double planned = !defer && action->plannedRunEnd > TEPreviousTime ? action->plannedRunEnd : TE_UNPLANNED;
  std::vector<TEParamValue_t> values(static_cast<size_t>(action->nrOfParameters));
  for (int p = 0; p < action->nrOfParameters; ++p) {
    values[static_cast<size_t>(p)].defined = action->parameters[p]->defined;
    values[static_cast<size_t>(p)].value = action->parameters[p]->value;
  }
  if (TENewAction(id, values.empty() ? nullptr : values.data(), TE_ACTION_TOP_LEVEL, TE_NONE, TE_SOURCE_REPEAT_ACTION,
                  action->definition->level, nullptr, nullptr, nullptr, planned) == 0)
    return 0;
  action->restartDeferred = defer ? 1 : 0;
  if (defer) return 1;
  return TECheckAction(id, depth + 1);
}

void countEnd(TEAction_t* action) {
  const int s = action->subSystemIndex;
  const bool known = s >= 0 && s < TENrOfSubSystems;
  switch (action->definition->actionType) {
    case DR_ACTION_SEQUENCE:
      if (known && !TENestedInSequence(action)) --TENrOfRunningSequences[s];
      break;
    case DR_ACTION_COMMAND:
      if (known) --TENrOfRunningCommands[s];
      break;
    case DR_ACTION_OBCP: {
      --TENrOfRunningOBCPs;
      unsigned maximum = 0;
      if (TEGetMaxOBCPs(&maximum) && maximum == static_cast<unsigned>(TENrOfRunningOBCPs))
        TEReportConflictFormat(action->experimentName, "MAX_OBCP_COUNT", "ACTION", 1, 1,
                               "Exceeded maximum %u OBCPs (actual %u)", maximum, maximum);
      break;
    }
    case DR_ACTION_MODELLING_BLOCKING:
      if (known) --TENrOfRunningModelling[s];
      break;
    default:
      break;
  }
}

}  // namespace

void TELoadState(TEAction_t* action) {
  const TEPlannedChange planned(action, action->stateSaveKind == TE_LOAD_AT_START ? 1 : 0);
  const int index = TEGetStateParamID(action->experimentName, action->stateParamName);
  if (index < 0) {
    TEReportInternalError(3090);
    return;
  }
  const DRParamValue_t value = TEStateParam[index]->value;
  if (value.hasSecondLabel != 0 && value.secondLabel[0] != '\0') {
    TEUpdateModuleState(action->experimentName, value.secondLabel, value.text, action->actionName, TE_CHANGE_DIRECT);
  } else {
    TEUpdateMode(action->experimentName, value.text, action->actionName, TE_CHANGE_DIRECT, &action->place);
  }
}

void TEDeleteAction(int id) {
  TEAction_t* action = TEAction[id];
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  if (action->state == TE_ACTION_REPEATING) {
    action->state = TE_ACTION_IDLE;
    if (!TERemoveNonIdle(action, id)) TEReportInternalError(3093);
  } else if (action->state == TE_ACTION_RUNNING) {
    action->state = TE_ACTION_IDLE;
    if (!TERemoveNonIdle(action, id)) TEReportInternalError(3090);
    TEDropModuleProfiles(action);
    if (action->hasResourceValues != 0) TERecomputeActionRates(experiment);
    countEnd(action);
    TEMarkActionChange(experiment);
    TECreateActionChangeRecord(action, action->definition, experiment);
  }
  fire(action->definition->endTrigger, action);
  if (action->definition->deactivationTrigger != 0 && YRKNG_DeactivationPtr != nullptr)
    YRKNG_DeactivationPtr(action->definition->deactivationTrigger, action);
  TEClearActionOverrides(action);
}

namespace {

bool everyCallStarted(const TEAction_t* action) {
  if (action->nrOfParamRunsQueued < action->nrOfParamRuns || action->nrOfRunActionsQueued < action->nrOfNestedCalls)
    return false;
  for (int r = 0; r < action->nrOfRunEntries; ++r)
    if (action->runList[r].started == 0) return false;
  return true;
}

}  // namespace

void TEStoreVolumesEndingBy(double stop) {
  const double tolerance = TEStepTolerance();
  const double now = TERelativeNow();
  for (int id = 0; id < TENrOfActions; ++id) {
    TEAction_t* action = TEAction[id];
    if (action->state != TE_ACTION_RUNNING) continue;
    // One that runs others ends with its last call: its plan says when, once
    // every call has started and for its last run (a call or a repetition
    // still to start would start after the step, which no step reaches).
    const bool runsOthers = action->hasRunList != 0;
    if (runsOthers && !everyCallStarted(action)) continue;
    if (runsOthers && action->repeatDefined != 0 && action->repeatsLeft > 0) continue;
    const double end = runsOthers ? TEPlannedEnd(action) : action->plannedEnd;
    if (end - now < tolerance || end > stop + tolerance) continue;
    addDataVolumes(action, id);
  }
}

int TEEndAction(int id, int depth) {
  TEAction_t* action = TEAction[id];
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  addDataVolumes(action, id);
  resetStores(action);
  TEEvaluateUpdateList(action->readyUpdates, action->nrOfReadyUpdates);
  TEUpdateConditions(action, TE_UPDATE_WHEN_READY);
  if (action->stateSaveKind == TE_LOAD_WHEN_READY) TELoadState(action);
  if (action->stateSaveKind == TE_SAVE_WHEN_READY) TESaveState(action, experiment);
  const bool wasRunning = action->state == TE_ACTION_RUNNING;
  TEKeepPlannedEnd(action);
  TEDeleteAction(id);
  if (action->repeatDefined != 0 && wasRunning && action->repeatsLeft > 0) {
    action->state = TE_ACTION_REPEATING;
    TEAddNonIdle(action, id);
    if (action->definition->runType == DR_RUN_SEQUENTIAL)
      TEPlanNextRepetition(action, action->plannedRunEnd + action->separation);
    return TECheckAction(id, depth + 1);
  }
  if (action->actionType == TE_ACTION_NESTED) {
    if (action->parentIndex < 0 || action->parentIndex >= TENrOfActions) return TEReportInternalError(3044);
    TEAction_t* parent = TEAction[action->parentIndex];
    if (parent->state != TE_ACTION_RUNNING) return 1;
    if (!removeFromParentRunList(parent, id)) return TEReportInternalError(3044);
    if (parent->checkingNested != 0) return 1;
    return TECheckAction(action->parentIndex, depth + 1);
  }
  if (action->source == TE_SOURCE_REPEAT_ACTION && wasRunning) return restartRepeatAction(action, id, depth);
  return 1;
}

int TERepeatAction(int id) {
  TEAction_t* action = TEAction[id];
  if (action->state == TE_ACTION_IDLE) return TEReportInternalError(3035);
  if (action->state == TE_ACTION_RUNNING) {
    TEReportConflictFormat(action->experimentName, "ACTION_RUNNING", "ACTION", 3, 0, "Action %s already running",
                           action->actionName);
    return 0;
  }
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  action->state = TE_ACTION_RUNNING;
  action->activeThisStep = 1;
  if (action->hasResourceValues != 0) TEMarkActionRates(experiment);
  TEAddUsed(action, id);
  action->previousStartTime = action->startTime;
  action->startTime = TERelativeNow();
  TEPlanRepetition(action);
  if (TEProfileGeneration()) TERestartProfiles(action);
  if (action->actionType == TE_ACTION_NESTED && action->parentIndex >= 0) {
    action->observationsRecorded = TEAction[action->parentIndex]->observationsRecorded;
  } else {
    if (action->source == TE_SOURCE_TIMELINE && action->profileEntry != nullptr)
      TECloseObservations(action->experimentIndex, true);
    action->observationsRecorded = 0;
  }
  if (action->profiles.nrOfObservationIds > 0) {
    TECheckObservationsShallBeProcessed(action, action->profiles.nrOfObservationIds, action->profiles.observationIds);
  } else {
    TECheckObservationsShallBeProcessed(action, action->definition->nrOfObsIds, action->definition->obsId);
  }
  TECountActionKind(action, nullptr, nullptr, false);
  TEMarkActionChange(experiment);
  TEActionChange_t* change = TEAddActionChangeRecord(action, action->definition, experiment);
  if (change != nullptr && action->event.hasResolvedEvent != 0) {
    change->event = action->event;
    const double shift = action->plannedStart - action->firstStartTime;
    change->event.eventDelta = change->event.hasEventDelta != 0 ? change->event.eventDelta + shift : shift;
    change->event.hasEventDelta = 1;
  }
  TEEvaluateUpdateList(action->startUpdates, action->nrOfStartUpdates);
  TEUpdateConditions(action, TE_UPDATE_AT_START);
  if (action->hasRunList != 0) {
    action->nrOfRunEntries = 0;
    action->nrOfParamRunsQueued = 0;
    action->nrOfRunActionsQueued = 0;
    action->updatingNested = 0;
    if (action->startTimeParamIndex >= 0) action->startDelay = 0.0;
  } else {
    TEPlanDuration(action, action->duration > action->minimumDuration ? action->duration : action->minimumDuration);
  }
  return 1;
}

void TECancelAction(int id, int depth) {
  TEAction_t* action = TEAction[id];
  if (depth >= TE_MAX_RECURSION_LEVEL) {
    TEReportRecursion(action);
    return;
  }
  if (action->state == TE_ACTION_IDLE) {
    TEReportInternalError(3052);
    return;
  }
  if (action->hasRunList != 0) {
    std::vector<int> started;
    for (int r = 0; r < action->nrOfRunEntries; ++r)
      if (action->runList[r].started != 0) started.push_back(action->runList[r].actionIndex);
    for (const int nested : started)
      if (TEAction[nested]->state != TE_ACTION_IDLE) TECancelAction(nested, depth + 1);
    action->nrOfRunEntries = 0;
  }
  TEDeleteAction(id);
}

void TEStopAction(int id) {
  if (id < 0 || id >= TENrOfActions) return;
  if (TEAction[id]->actionType == TE_ACTION_NESTED) {
    TEReportInternalError(3021);
    return;
  }
  TECancelAction(id, 0);
  for (int i = TEUpdateActionIndex + 1; i < TENrOfUpdateActions; ++i) {
    if (TEActionUpdateList[i] != id) continue;
    for (int j = i + 1; j < TENrOfUpdateActions; ++j) TEActionUpdateList[j - 1] = TEActionUpdateList[j];
    --TENrOfUpdateActions;
    --i;
  }
}
