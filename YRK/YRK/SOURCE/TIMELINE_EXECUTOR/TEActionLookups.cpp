#include <initializer_list>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Look-ups of actions and state parameters, the resolution of the action
// records once the other tables exist, the nested-sequence duration and the
// clean-up of the action handler.

int TEGetStateParamID(const char* experimentLabel, const char* parameterLabel) {
  if (experimentLabel == nullptr || parameterLabel == nullptr) return -1;
  const DRParameter_s* described = DRGetParameterL(experimentLabel, parameterLabel, nullptr);
  for (int s = 0; s < TENrOfStateParams; ++s) {
    const TEStateParam_t* state = TEStateParam[s];
    if (YRKCompareLabels(state->experimentName, experimentLabel) == 0) continue;
    if (YRKCompareLabels(state->parameterName, parameterLabel) != 0 ||
        (described != nullptr && YRKCompareLabels(state->parameterName, described->label) != 0))
      return s;
  }
  return -1;
}

int TEGetActionID(const char* experimentLabel, const char* actionLabel) {
  if (experimentLabel == nullptr || actionLabel == nullptr || TENrOfExpActions == nullptr) return -1;
  const int experiments = DRGetNrOfExperiments();
  int first = 0;
  for (int e = 0; e < experiments; ++e) {
    const int end = TENrOfExpActions[e];
    if (end > first && YRKCompareLabels(TEAction[first]->experimentName, experimentLabel) != 0) {
      int low = first;
      int high = end - 1;
      while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = YRKStrCmpLabels(TEAction[middle]->actionName, actionLabel);
        if (order == 0) return middle;
        if (order < 0) {
          low = middle + 1;
        } else {
          high = middle - 1;
        }
      }
    }
    first = end;
  }
  return -1;
}

void TEReportRecursion(const TEAction_t* action) {
  TEReportError(YRK_SEVERITY_ERROR, "Maximum recursion level exceeded");
  if (action != nullptr)
    TEReportErrorString2(YRK_SEVERITY_INFO, "While executing experiment %s action %s", action->experimentName,
                         action->actionName);
  TEReportError(YRK_SEVERITY_INFO, "Either an internal error occurred, or the");
  TEReportError(YRK_SEVERITY_INFO, "action hierarchy complexity is too high");
  TEReportError(YRK_SEVERITY_INFO, "TE_MAX_RECURSION_LEVEL might need updating");
}

double TEGetNestedSeqDuration(const char* experimentLabel, DRAction_s* action, int depth) {
  if (depth > TE_MAX_RECURSION_LEVEL - 1) {
    TEReportRecursion(nullptr);
    return 0.0;
  }
  if (action->runType == DR_RUN_SEQUENTIAL || action->runType == DR_RUN_PARALLEL) return 0.0;
  double sum = 0.0;
  for (int c = 0; c < action->nrOfRunActions; ++c) {
    DRActionCall_t* call = action->runAction[c];
    DRAction_s* called = DRGetActionAC(experimentLabel, call);
    if (called == nullptr) {
      TEReportInternalError(3088);
      return 0.0;
    }
    if (called->actionType != DR_ACTION_SEQUENCE && called->actionType != DR_ACTION_COMMAND &&
        called->actionType != DR_ACTION_OBCP)
      continue;
    const double offset = call->hasTime != 0 ? call->time : 0.0;
    if (action->runType == DR_RUN_RELATIVE) {
      sum += offset;
      if (called->actionType == DR_ACTION_SEQUENCE) sum += TEGetNestedSeqDuration(experimentLabel, called, depth + 1);
    } else {
      sum = offset;
    }
  }
  return sum;
}

void TEInitialiseActions() {
  const bool nestedDurations = CRGetYRKBooleanSetting(NESTED_SEQ_EXEC_MDB) != 0;
  for (int a = 0; a < TENrOfActions; ++a) {
    TEAction_t* action = TEAction[a];
    for (int p = 0; p < action->nrOfParameters; ++p) {
      TEParameter_t* parameter = action->parameters[p];
      parameter->stateParamIndex = TE_NONE;
      if (parameter->hasCallValue == 0 || parameter->callValue.valueType != DR_VALUE_PARAMETER) continue;
      parameter->stateParamIndex = TEGetStateParamID(action->experimentName, parameter->callValue.text);
      if (parameter->stateParamIndex < 0) {
        TEReportInternalError(3015);
        return;
      }
    }
    const DRAction_s* description = action->definition;
    for (int c = 0; c < action->nrOfNestedCalls; ++c) {
      TENestedCall_t* nested = action->nestedCalls[c];
      DRActionCall_t* call = description->runAction[c];
      DRAction_s* called = DRGetActionAC(action->experimentName, call);
      nested->actionIndex = TEGetActionID(action->experimentName, called != nullptr ? called->label : call->label);
      if (nested->actionIndex < 0) {
        TEReportInternalError(3016);
        return;
      }
      if (nestedDurations && called != nullptr && description->actionType == DR_ACTION_SEQUENCE &&
          description->runType == DR_RUN_RELATIVE && called->actionType == DR_ACTION_SEQUENCE) {
        nested->hasSequenceDuration = 1;
        nested->sequenceDuration = TEGetNestedSeqDuration(action->experimentName, called, 0);
      }
    }
    TEFreeSafeMemory(reinterpret_cast<void**>(&action->constraintIds));
    action->nrOfConstraints = 0;
    for (int c = 0; c < description->nrOfConstraints; ++c) {
      const int id = TEGetConstraintID(action->experimentName, description->constraint[c]);
      if (id < 0) {
        TEReportInternalError(3019);
        return;
      }
      if (!TE_APPEND(action->constraintIds, action->nrOfConstraints, id)) return;
    }
  }
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment[e]->nrOfNonIdleActions = 0;
    TEExperiment[e]->nrOfUsedActions = 0;
  }
  TENrOfNonIdleActions = 0;
  TENrOfRunningOBCPs = 0;
}

namespace {

void freeUpdate(TEActionUpdate_t* update) {
  TEFreeTable(update->conditions, update->nrOfConditions, TEFreeBlock<TEConditionPar_t>);
  TEFreeMemory(update);
}

void freeNestedCall(TENestedCall_t* nested) {
  TEFreeTable(nested->links, nested->nrOfLinks, TEFreeBlock<TEParamLink_t>);
  TEFreeMemory(nested);
}

void freeFlowValue(TEFlowValue_t* value) {
  TEExtCleanupSourceFlow(&value->target);
  TEFreeMemory(value);
}

void freeAction(TEAction_t* action) {
  TEFreeTable(action->parameters, action->nrOfParameters, TEFreeBlock<TEParameter_t>);
  TEFreeTable(action->internalVariables, action->nrOfInternalVariables, TEFreeBlock<TEParamValue_t>);
  TEFreeTable(action->computedParameters, action->nrOfComputedParameters, TEFreeBlock<TEComputedParam_t>);
  TEFreeTable(action->startUpdates, action->nrOfStartUpdates, freeUpdate);
  TEFreeTable(action->readyUpdates, action->nrOfReadyUpdates, freeUpdate);
  TEFreeMemory(action->paramRuns);
  TEFreeMemory(action->runList);
  TEFreeTable(action->nestedCalls, action->nrOfNestedCalls, freeNestedCall);
  TEExtCleanupSourceFlow(&action->sourceFlow);
  TEExtCleanupSourceFlow(&action->nominalFlow);
  TEExtCleanupSourceFlow(&action->defaultUpload.value.target);
  TEExtCleanupSourceFlow(&action->defaultDownload.value.target);
  TEFreeTable(action->dataRateValues, action->nrOfDataRateValues, freeFlowValue);
  TEFreeTable(action->dataVolumeValues, action->nrOfDataVolumeValues, freeFlowValue);
  TEFreeMemory(action->constraintIds);
  TEFreeTable(action->runTimeFlowOverride, action->nrOfRunTimeFlowOverrides, TEFreeBlock<TERunTimeFlowOverride_t>);
  TEFreeTable(action->startFlowVolumes, action->nrOfStartFlowVolumes, TEFreeBlock<TEFlowVolume_t>);
  TEFreeTable(action->startPIDVolumes, action->nrOfStartPIDVolumes, TEFreeBlock<TEFlowVolume_t>);
  TEFreeMemory(action);
}

void freeSubSystem(TESubSystem_t* entry) {
  TEFreeMemory(entry->exclusiveLinks);
  TEFreeMemory(entry);
}

}  // namespace

void TECleanupActions() {
  TEFreeTable(TEAction, TENrOfActions, freeAction);
  TEFreeSafeMemory(reinterpret_cast<void**>(&TEActionUpdateList));
  TENrOfUpdateActions = 0;
  TEUpdateActionIndex = 0;
  TEFreeTable(TEStateParam, TENrOfStateParams, TEFreeBlock<TEStateParam_t>);
  TEFreeTable(TEObservationID, TENrOfObservationIDs, TEFreeBlock<TEObservationID_t>);
  TEFreeTable(TEPointingRequest, TENrOfPointingRequests, TEFreeBlock<TEPointingRecord_t>);
  TEResetActionChanges();
  TEResetStateParamChanges();
  TEFreeSafeMemory(reinterpret_cast<void**>(&TENrOfExpActions));
  for (int** counter : {&TENrOfRunningSequences, &TENrOfExecutedSequences, &TENrOfRunningCommands,
                        &TENrOfExecutedCommands, &TENrOfRunningModelling, &TENrOfExecutedModelling})
    TEFreeSafeMemory(reinterpret_cast<void**>(counter));
  TEFreeTable(TESubSystemList, TENrOfSubSystems, freeSubSystem);
  TENrOfNonIdleActions = 0;
  TENrOfRunningOBCPs = 0;
}
